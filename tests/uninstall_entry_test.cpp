// After an update the installed-programs entry names the new version, but only the entry the
// installer made for this folder, and the updater never makes one. Under Wine, in the registry of
// the test prefix; natively, that the key is the installer's.
#if defined(_WIN32)
#include <windows.h>
#endif
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "companions/updater/win32/uninstall_entry.h"

namespace {

#if defined(_WIN32)

constexpr const char* kFolder = "C:\\Games\\Tavrix\\";

class UninstallEntryTest : public testing::Test {
 protected:
  void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str()); }

  // The entry as the installer writes it: version 1.2.0.10011, and its folder when given.
  void MakeEntry(const char* location) const {
    HKEY entry = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &entry, nullptr),
              ERROR_SUCCESS);
    SetText(entry, "DisplayVersion", "1.2.0.10011");
    if (location != nullptr) SetText(entry, "InstallLocation", location);
    RegCloseKey(entry);
  }
  static void SetText(HKEY entry, const char* name, const std::string& text) {
    RegSetValueExA(entry, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>(text.size() + 1));
  }
  std::optional<std::string> DisplayVersion() const {
    char text[64] = {};
    DWORD size = sizeof text - 1;
    if (RegGetValueA(HKEY_CURRENT_USER, key_.c_str(), "DisplayVersion", RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
      return std::nullopt;
    }
    return std::string(text);
  }
  bool KeyExists() const {
    HKEY entry = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), 0, KEY_READ, &entry) != ERROR_SUCCESS) return false;
    RegCloseKey(entry);
    return true;
  }

  // A key of the test's own, in the place of the installer's.
  const std::string key_ = "Software\\TavrixTest\\Uninstall-" + std::to_string(GetCurrentProcessId());
};

TEST_F(UninstallEntryTest, NamesTheNewVersionInThisFoldersEntry) {
  struct Row {
    const char* what;
    const char* location;  // null: the entry names no folder
    bool written;
  };
  const Row rows[] = {
      {"this folder, as the installer writes it", "C:\\Games\\Tavrix", true},
      {"this folder, otherwise spelt", "c:\\games\\TAVRIX\\", true},
      {"no folder", nullptr, true},
      {"another copy's folder", "C:\\Program Files\\Tavrix", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    MakeEntry(row.location);
    EXPECT_EQ(SetUninstallDisplayVersion(key_, kFolder, "1.2.0.10012"), row.written);
    EXPECT_EQ(DisplayVersion(), std::string(row.written ? "1.2.0.10012" : "1.2.0.10011"));
    RegDeleteTreeA(HKEY_CURRENT_USER, key_.c_str());
  }
}

TEST_F(UninstallEntryTest, NeverMakesTheEntry) {
  EXPECT_FALSE(SetUninstallDisplayVersion(key_, kFolder, "1.2.0.10012"));
  EXPECT_FALSE(KeyExists());
}

#else

TEST(UninstallEntryTest, IsTheInstallersKey) {
  std::ifstream script(TAVRIX_INSTALLER_SCRIPT, std::ios::binary);
  std::ostringstream text;
  text << script.rdbuf();
  EXPECT_NE(text.str().find("!define UNINSTALL_KEY \"" + std::string(kUninstallKey) + "\""), std::string::npos);
}

#endif

}  // namespace
