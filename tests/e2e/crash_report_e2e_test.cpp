// The crash handler as a player meets it: a fault, an escaped C++ exception, a stack overflow or
// abort() leaves a minidump and a text with the version and the last traces beside the program, one
// message box names them (or says that none could be written), and the process ends once it is
// answered.
#include <windows.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tavrix_version.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/tool_windows.h"
#include "tests/temp_dir.h"

namespace {

constexpr DWORD kWait = 40000;

std::vector<std::filesystem::path> FilesEndingIn(const std::filesystem::path& folder, const std::string& ending) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ending) found.push_back(entry.path());
  }
  return found;
}

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct CrashCase {
  const char* mode;
  DWORD exitCode;
  const char* exception;  // null: no report could be written
};

TEST(CrashReportE2eTest, ACrashLeavesADumpAndATextAndSaysWhereOnce) {
  const CrashCase cases[] = {
      {"fault", EXCEPTION_ACCESS_VIOLATION, "Exception: 0xC0000005 (access violation)"},
      {"throw", 3, "Exception: 0x00000000 (C++ termination"},
      {"twice", EXCEPTION_ACCESS_VIOLATION, "Exception: 0xC0000005 (access violation)"},
      {"overflow", EXCEPTION_STACK_OVERFLOW, "Exception: 0xC00000FD (stack overflow)"},
      {"abort", 3, "Exception: 0x40000015 (abort() called)"},
      {"unwritable", EXCEPTION_ACCESS_VIOLATION, nullptr},
  };
  for (const CrashCase& c : cases) {
    TempDir folder;
    const std::string probe = folder.File("crash_probe.exe");
    ASSERT_TRUE(CopyFileA((BuildBinDirectory() + "crash_probe.exe").c_str(), probe.c_str(), FALSE));
    StartedProcess process(probe, folder.Prefix(), c.mode);
    ASSERT_TRUE(process.Started());

    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil(kWait, [&] { return (box = FindProcessDialog(process.Id(), [](HWND) { return true; })); }))
        << c.mode << ": the player is told";
    const std::string notice = MessageBoxText(box);
    Sleep(1000);  // a second crashing thread would have shown its box by now
    int boxes = 0;
    FindProcessDialog(process.Id(), [&](HWND) { return ++boxes, false; });
    EXPECT_EQ(boxes, 1) << c.mode;
    DWORD exitCode = 0;
    EXPECT_FALSE(process.WaitForExit(0, exitCode)) << c.mode << ": the process waits for the answer";
    ClickButton(box, IDOK);
    ASSERT_TRUE(process.WaitForExit(kWait, exitCode)) << c.mode;
    EXPECT_EQ(exitCode, c.exitCode) << c.mode;

    const auto dumps = FilesEndingIn(folder.Path(), ".dmp");
    const auto texts = FilesEndingIn(folder.Path(), ".txt");
    if (c.exception == nullptr) {
      EXPECT_TRUE(dumps.empty() && texts.empty()) << c.mode;
      EXPECT_NE(notice.find("没能保存"), std::string::npos) << notice;
      EXPECT_EQ(notice.find("Tavrix-crash-"), std::string::npos) << "no file it could not write is named: " << notice;
      continue;
    }
    ASSERT_EQ(dumps.size(), 1u) << c.mode;
    ASSERT_EQ(texts.size(), 1u) << c.mode;
    EXPECT_EQ(FileText(dumps[0]).substr(0, 4), "MDMP") << c.mode;
    EXPECT_EQ(dumps[0].stem(), texts[0].stem());
    EXPECT_EQ(dumps[0].stem().string().rfind("Tavrix-crash-", 0), 0u);
    const std::string text = FileText(texts[0]);
    EXPECT_NE(text.find(std::string("Version: ") + kVersionText + "\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(c.exception), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("  crash probe: ") + c.mode + "\r\n"), std::string::npos) << text;
    EXPECT_NE(notice.find(folder.Prefix()), std::string::npos) << notice;
    EXPECT_NE(notice.find(dumps[0].filename().string()), std::string::npos) << notice;
    EXPECT_NE(notice.find(texts[0].filename().string()), std::string::npos) << notice;
  }
}

}  // namespace
