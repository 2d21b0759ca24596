// The Windows shell adapter's registry and documents-folder reads.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/files.h"
#include "platform/shell.h"

namespace {

constexpr char kScratchKey[] = "SOFTWARE\\TavrixShellTest";

class MachineTextTest : public testing::Test {
 protected:
  void SetUp() override {
    // Creating the key needs write access to HKEY_LOCAL_MACHINE. Without it the test is skipped
    // and key_ stays null, so TearDown does nothing.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kScratchKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, nullptr) !=
        ERROR_SUCCESS) {
      GTEST_SKIP() << "no write access to HKEY_LOCAL_MACHINE";
    }
  }
  void TearDown() override {
    if (key_ == nullptr) return;
    // The open handle is closed before the key is deleted.
    RegCloseKey(key_);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, kScratchKey);
  }
  void Set(const char* name, DWORD type, const std::string& bytes) {
    // The bytes are written exactly as given, so each caller decides whether a terminating NUL is
    // stored. The result of the call is not checked.
    RegSetValueExA(key_, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()));
  }

  HKEY key_ = nullptr;
};

TEST_F(MachineTextTest, ReadsTextsThatFitTheBuffer) {
  const std::string path = "D:\\QQ飞车 游戏\\QQSpeed_loader.exe";
  Set("URL Protocol", REG_SZ, path + '\0');
  Set("unterminated", REG_SZ, "abc");
  Set("expandable", REG_EXPAND_SZ, std::string("%TEMP%\\x") + '\0');
  // 300 characters plus the NUL make 301 bytes. With maxBytes 256 the read returns "" instead of a
  // truncated text, and with 301 it fits exactly.
  Set("long", REG_SZ, std::string(300, 'a') + '\0');
  Set("number", REG_DWORD, std::string("\x01\x00\x00\x00", 4));
  struct Case {
    const char* value;
    std::size_t maxBytes;
    std::string text;
  };
  // An "unterminated" value is still read as "abc". REG_EXPAND_SZ comes back unexpanded, while a
  // REG_DWORD value, an absent value and an absent key each give "".
  const Case cases[] = {
      {"URL Protocol", 256, path}, {"unterminated", 256, "abc"},         {"expandable", 256, "%TEMP%\\x"},
      {"long", 256, ""},           {"long", 301, std::string(300, 'a')}, {"number", 256, ""},
      {"absent", 256, ""},
  };
  platform::Shell& shell = platform::SystemShell();
  for (const Case& c : cases) {
    EXPECT_EQ(shell.ReadMachineText(kScratchKey, c.value, c.maxBytes), c.text) << c.value << " " << c.maxBytes;
  }
  EXPECT_EQ(shell.ReadMachineText("SOFTWARE\\TavrixNoSuchKey", "URL Protocol", 256), "");
}

TEST(DocumentsFolderTest, IsAnExistingFolderWithoutTrailingBackslash) {
  const std::string folder = platform::SystemShell().DocumentsFolder();
  ASSERT_FALSE(folder.empty());
  // The folder must be non-empty, end without a backslash and exist on disk.
  EXPECT_NE(folder.back(), '\\');
  EXPECT_TRUE(platform::FileExists(folder));
}

}  // namespace
