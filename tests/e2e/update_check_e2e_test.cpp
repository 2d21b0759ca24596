// The update check of the shipped tool under Wine, with the test service as its version service
// (reached through http_proxy) and a stand-in updater: a newer tool is handed over and the updater's
// exit message ends the tool; a current tool, an unreachable service or one that drops the
// connection is told only when the user asked; asking while the start-up check runs starts no
// second check but makes the running one speak; an older updater is downloaded anew when the
// publisher signed it (with the build's test key here), and a forged one is refused: the installed
// updater stays and is the one started.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "tavrix_version.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/service_process.h"
#include "tests/e2e/tool_windows.h"
#include "tests/temp_dir.h"
#include "tests/test_signing.h"

namespace {

constexpr DWORD kWait = 40000;  // generous: a loaded machine starts Wine programs slowly
constexpr UINT kCheckForUpdate = 32772;
// A port of the loopback address on which nothing listens.
constexpr std::uint16_t kNobodyListens = 1;
// A release the service offers as newer than this build.
const std::string kNewerBuild = std::to_string(kToolBuild + 1);

std::string Values(const std::string& softVer, const std::string& updSoftVer) {
  return "softVer=" + softVer +
         "&softDownUrl=http://www.tavrix.example/down/Tavrix-10012.zip"
         "&softHandworkDownUrl=http://www.tavrix.example/download&updSoftVer=" +
         updSoftVer +
         "&updSoftDownUrl=http://www.tavrix.example/down/tavroUpdateTool.exe&softUpDesc=faster%20start"
         "&softUpDate=2026-12-12";
}

// The file's size from its folder's listing. Polling must not open the file: a rename cannot replace
// a file someone holds open.
std::optional<ULONGLONG> ListedSize(const std::string& path) {
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(path.c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return std::nullopt;
  FindClose(search);
  return (static_cast<ULONGLONG>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
}

constexpr const char* kVersionRequest = "POST /Interfaces/gettoolver.aspx";

constexpr const char* kNewerUpdater = "a newer updater";

// The version service answering in the mode, after `delay` milliseconds when given, and the updater
// with its signature when given (a file's path).
std::string Script(const std::string& values, const std::string& mode = "good", unsigned delay = 0,
                   const std::string& signature = "") {
  return std::string(kVersionRequest) + "\n  version-service " + mode + "\n  body " + values + "\n" +
         (delay != 0 ? "  delay " + std::to_string(delay) + "\n" : "") + "GET /down/tavroUpdateTool.exe\n  body " +
         kNewerUpdater + "\n" +
         (signature.empty() ? "" : "GET /down/tavroUpdateTool.exe.sig\n  body-file " + signature + "\n");
}

class UpdateCheckE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileA((BuildBinDirectory() + "updater_probe.exe").c_str(),
                          tool_.File("tavroUpdateTool.exe").c_str(), FALSE));
    std::ofstream(tool_.File("ToolVer.ini"), std::ios::binary) << "[UpdateVer]\r\nver=5\r\n";
  }
  void TearDown() override {
    SetEnvironmentVariableA("http_proxy", nullptr);
    if (window_ != nullptr && !tool_.WaitForExit(0)) tool_.Close(window_);
  }

  // The tool started with its form posts and downloads going to the service (or to `port`).
  void StartWith(const std::string& script, std::uint16_t port = 0) {
    service_ = std::make_unique<ServiceProcess>(tool_.Folder(), script);
    ASSERT_NE(service_->Port(), 0) << "the test service runs";
    const std::uint16_t proxy = port != 0 ? port : service_->Port();
    SetEnvironmentVariableA("http_proxy", ("http://127.0.0.1:" + std::to_string(proxy)).c_str());
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr);
  }

  // The message box the tool shows, or null.
  HWND MessageBox(DWORD milliseconds) {
    HWND box = nullptr;
    WaitUntil(milliseconds, [&] {
      box = FindProcessDialog(tool_.Process().Id(), [this](HWND dialog) { return dialog != window_; });
      return box != nullptr;
    });
    return box;
  }

  // The version requests the service has received (the tool's pages go through it too).
  std::ptrdiff_t VersionRequests() const {
    const std::vector<std::string> requests = service_->Requests();
    return std::count(requests.begin(), requests.end(), kVersionRequest);
  }

  // The served updater's signature with the build's test key and that trusted comment; its path.
  std::string SignedUpdater(const std::string& comment) {
    const std::string file = signed_.File("tavroUpdateTool.exe");
    WriteBytes(file, kNewerUpdater);
    EXPECT_TRUE(SignFile(BuildTestKeyPair().secretKey, file, file + ".sig", comment));
    return file + ".sig";
  }

  InstalledTool tool_;
  TempDir signed_;
  std::unique_ptr<ServiceProcess> service_;
  HWND window_ = nullptr;
};

TEST_F(UpdateCheckE2eTest, ANewerToolIsHandedToTheUpdaterWhichEndsTheTool) {
  StartWith(Script(Values(kNewerBuild, "2")));
  std::string started;
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !(started = ReadSharedFile(tool_.File("updater-started.txt"))).empty(); }))
      << "the updater started";
  std::ostringstream expected;
  expected << kNewerBuild << "\nhttp://www.tavrix.example/down/Tavrix-10012.zip\nhttp://www.tavrix.example/download\n"
           << tool_.Folder() << "\n1427\n1\nfaster start\n2026-12-12\n"
           << static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window_)) << "\n";
  EXPECT_EQ(started, expected.str());
  EXPECT_EQ(tool_.WaitForExit(kWait), std::optional<DWORD>(0)) << "the updater's exit message ended the tool";
}

TEST_F(UpdateCheckE2eTest, ACurrentToolSaysSoOnlyWhenAsked) {
  StartWith(Script(Values(kBuildNumberText, "2")));
  EXPECT_EQ(MessageBox(4000), nullptr) << "the start-up check shows nothing";
  PostMessageA(window_, WM_COMMAND, kCheckForUpdate, 0);
  const HWND box = MessageBox(kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "您已是最新版本，无需更新！");
  EXPECT_EQ(WindowText(box), "提示");
  ClickButton(box, IDOK);
  EXPECT_TRUE(ReadSharedFile(tool_.File("updater-started.txt")).empty());
}

// The start-up check's request went nowhere (nothing listens on the proxy's port) or the service
// read it and closed the connection unanswered.
struct NetworkFailure {
  const char* name;
  const char* mode;
  bool unreachable;
};

class UpdateCheckFailureE2eTest : public UpdateCheckE2eTest, public testing::WithParamInterface<NetworkFailure> {};

TEST_P(UpdateCheckFailureE2eTest, IsToldOnlyWhenAsked) {
  const NetworkFailure& failure = GetParam();
  StartWith(Script(Values(kNewerBuild, "2"), failure.mode), failure.unreachable ? kNobodyListens : 0);
  if (!failure.unreachable) {
    ASSERT_TRUE(WaitUntil(kWait, [&] { return VersionRequests() == 1; })) << "the start-up check asked";
  }
  EXPECT_EQ(MessageBox(4000), nullptr) << "the start-up check shows nothing";
  PostMessageA(window_, WM_COMMAND, kCheckForUpdate, 0);
  const HWND box = MessageBox(kWait);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(MessageBoxText(box), "网络连接失败，请稍后重试！");
  EXPECT_EQ(WindowText(box), "Tavrix");
  ClickButton(box, IDOK);
  EXPECT_EQ(VersionRequests(), failure.unreachable ? 0 : 2) << "one request for each check";
  EXPECT_TRUE(ReadSharedFile(tool_.File("updater-started.txt")).empty());
}

INSTANTIATE_TEST_SUITE_P(Services, UpdateCheckFailureE2eTest,
                         testing::Values(NetworkFailure{"Unreachable", "good", true},
                                         NetworkFailure{"DropsTheConnection", "drop", false}),
                         [](const testing::TestParamInfo<NetworkFailure>& info) { return info.param.name; });

// The service holds its answer back long enough for "检查更新" to arrive while the start-up check waits.
TEST_F(UpdateCheckE2eTest, AskingWhileTheStartUpCheckRunsMakesThatCheckSpeak) {
  StartWith(Script(Values(kBuildNumberText, "2"), "good", 4000));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return VersionRequests() == 1; })) << "the start-up check asked";
  PostMessageA(window_, WM_COMMAND, kCheckForUpdate, 0);
  const HWND box = MessageBox(kWait);
  ASSERT_NE(box, nullptr) << "the running check told its outcome";
  EXPECT_EQ(MessageBoxText(box), "您已是最新版本，无需更新！");
  EXPECT_EQ(WindowText(box), "提示");
  EXPECT_EQ(VersionRequests(), 1) << "no second check started";
  ClickButton(box, IDOK);
}

// ToolVer.ini missing counts as version 2: 2 offered downloads nothing, 3 downloads the updater,
// whose number ToolVer.ini then records.
TEST_F(UpdateCheckE2eTest, AnOlderUpdaterIsDownloadedAnew) {
  DeleteFileA(tool_.File("ToolVer.ini").c_str());
  StartWith(Script(Values(kBuildNumberText, "3"), "good", 0, SignedUpdater(SignedComment(3, "tavroUpdateTool.exe"))));
  const std::string newer = kNewerUpdater;
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ListedSize(tool_.File("tavroUpdateTool.exe")) == newer.size(); }))
      << testing::PrintToString(service_->Requests());
  EXPECT_EQ(ReadSharedFile(tool_.File("tavroUpdateTool.exe")), newer);
  EXPECT_TRUE(
      WaitUntil(kWait, [&] { return ReadSharedFile(tool_.File("ToolVer.ini")).find("ver=3") != std::string::npos; }));
}

// A forged answer offers a new updater: unsigned, or with the publisher's signature of another
// file. It is refused and the check goes on with the installed updater (the stand-in), which is
// started for the newer tool.
struct ForgedUpdater {
  const char* name;
  const char* comment;  // null: no signature
};

class ForgedUpdaterE2eTest : public UpdateCheckE2eTest, public testing::WithParamInterface<ForgedUpdater> {};

TEST_P(ForgedUpdaterE2eTest, IsRefusedAndTheInstalledOneStarted) {
  DeleteFileA(tool_.File("ToolVer.ini").c_str());
  const std::string probe = ReadSharedFile(tool_.File("tavroUpdateTool.exe"));
  const char* comment = GetParam().comment;
  StartWith(Script(Values(kNewerBuild, "3"), "good", 0, comment != nullptr ? SignedUpdater(comment) : ""));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !ReadSharedFile(tool_.File("updater-started.txt")).empty(); }))
      << "the installed updater started";
  EXPECT_EQ(tool_.WaitForExit(kWait), std::optional<DWORD>(0));
  EXPECT_EQ(ReadSharedFile(tool_.File("tavroUpdateTool.exe")), probe);
  EXPECT_EQ(GetFileAttributesA(tool_.File("tavroUpdateTool.emp").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesA(tool_.File("ToolVer.ini").c_str()), INVALID_FILE_ATTRIBUTES);
  const std::vector<std::string> requests = service_->Requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "GET /down/tavroUpdateTool.exe.sig"), 1)
      << testing::PrintToString(requests);
}

INSTANTIATE_TEST_SUITE_P(Updaters, ForgedUpdaterE2eTest,
                         testing::Values(ForgedUpdater{"Unsigned", nullptr},
                                         ForgedUpdater{"SignedForTheRelease", "tavrix 3 Tavrix-10012.zip"}),
                         [](const testing::TestParamInfo<ForgedUpdater>& info) { return info.param.name; });

TEST_F(UpdateCheckE2eTest, ACurrentUpdaterIsKept) {
  DeleteFileA(tool_.File("ToolVer.ini").c_str());
  const std::string probe = ReadSharedFile(tool_.File("tavroUpdateTool.exe"));
  StartWith(Script(Values(kBuildNumberText, "2")));
  PostMessageA(window_, WM_COMMAND, kCheckForUpdate, 0);
  const HWND box = MessageBox(kWait);
  ASSERT_NE(box, nullptr) << "the check has run to its end";
  ClickButton(box, IDOK);
  EXPECT_EQ(ReadSharedFile(tool_.File("tavroUpdateTool.exe")), probe);
}

}  // namespace
