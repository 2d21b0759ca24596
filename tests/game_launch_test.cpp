/*
 * Tests starting the game from the stored game path. The settings file Config.ini lives in a fresh
 * temporary folder that is set as the application path, and RecordingShell records message boxes
 * and shell opens instead of showing them. StartGame opens a stored launcher that exists.
 * Otherwise it clears the path, reports a missing file once, runs the path dialog (passed in as a
 * callback) and then opens whatever path the dialog left, if any. Further tests cover saving a
 * typed path, the browse dialog's first folder taken from a registry entry, the file dialog filter
 * and the screenshot folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_launch.h"
#include "base/app_path.h"
#include "platform/sim/recording_shell.h"
#include "tests/temp_dir.h"

#if defined(_WIN32)
#include <windows.h>
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace {

// A folder named in the ANSI code page, as the tool names its files.
void MakeFolder(const std::string& path) {
#if defined(_WIN32)
  ASSERT_EQ(_mkdir(path.c_str()), 0);
#else
  ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
#endif
}

using platform::sim::RecordingShell;
using Message = RecordingShell::Message;
using Opened = RecordingShell::Opened;

// Owner windows for the message boxes; the shell only records them.
constexpr std::uintptr_t kMainWindow = 0x1001;
constexpr std::uintptr_t kPathDialog = 0x2002;
const std::string kGamePathWrong = "提示：游戏路径错误，请重新设置！";
const std::string kExecutableWrong = "提示：可执行文件路径错误！";

// Each test starts with a two-byte launcher file in a fresh folder and restores the global
// application path afterwards.
class GameLaunchTest : public testing::Test {
 protected:
  void SetUp() override {
    g_strAppPath = dir_.Prefix();
    WriteBytes(launcher_, "MZ");
  }
  void TearDown() override { g_strAppPath.clear(); }

  std::string ConfigFile() const { return dir_.File("Config.ini"); }
  void StoreGamePath(const std::string& path) { WriteBytes(ConfigFile(), "[GeneralCfg]\r\nGamePath=" + path + "\r\n"); }

  // dir_ must stay declared before the paths below, since members are initialised in declaration
  // order and their initialisers call dir_. The folder is created while folder_ is initialised, so
  // SetUp can write the launcher into it.
  TempDir dir_;
  // A launcher in a folder whose name has a space and Chinese characters.
  const std::string folder_ = [this] {
    MakeFolder(dir_.File("QQ飞车 游戏"));
    return dir_.File("QQ飞车 游戏");
  }();
  const std::string launcher_ = folder_ + "/QQSpeed_Launch.exe";
  const std::string missing_ = dir_.File("gone/QQSpeed_Launch.exe");
  RecordingShell shell_;
};

// The three states of the stored path, each with what the path dialog may leave behind.
TEST_F(GameLaunchTest, StartGameFollowsTheStoredPath) {
  enum class Stored { kNone, kExisting, kMissing };
  enum class Dialog { kClosed, kSavesExisting, kLeavesMissing };
  struct Case {
    const char* name;
    Stored stored;
    Dialog dialog;
    int dialogRuns;
    bool message;
    bool opensMissing;  // which file is handed to the shell, when one is
    bool opens;
  };
  const Case cases[] = {
      {"existing file starts at once", Stored::kExisting, Dialog::kClosed, 0, false, false, true},
      {"no path, dialog closed", Stored::kNone, Dialog::kClosed, 1, false, false, false},
      {"no path, dialog saves", Stored::kNone, Dialog::kSavesExisting, 1, false, false, true},
      {"no path, dialog result started untested", Stored::kNone, Dialog::kLeavesMissing, 1, false, true, true},
      {"missing file, dialog closed", Stored::kMissing, Dialog::kClosed, 1, true, false, false},
      {"missing file, dialog saves", Stored::kMissing, Dialog::kSavesExisting, 1, true, false, true},
  };
  // The shell and the settings file are reset for each case. When the dialog runs, the callback
  // checks that the stored path is already cleared and the message already recorded. The case
  // where the dialog leaves a missing path shows that this path is opened without checking that it
  // exists.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_ = RecordingShell();
    std::filesystem::remove(ConfigFile());
    if (c.stored != Stored::kNone) StoreGamePath(c.stored == Stored::kExisting ? launcher_ : missing_);
    int dialogRuns = 0;
    std::string copy = "stale";
    StartGame(shell_, kMainWindow, copy, [&] {
      ++dialogRuns;
      EXPECT_EQ(ReadGamePath(), "") << "the dialog opens on a cleared path";
      EXPECT_EQ(shell_.Messages().size(), c.message ? 1u : 0u) << "the message comes before the dialog";
      if (c.dialog == Dialog::kSavesExisting) {
        EXPECT_TRUE(SaveGamePath(shell_, kPathDialog, launcher_));
      }
      if (c.dialog == Dialog::kLeavesMissing) StoreGamePath(missing_);
    });
    EXPECT_EQ(dialogRuns, c.dialogRuns);
    const std::vector<Message> messages =
        c.message ? std::vector<Message>{{kMainWindow, kGamePathWrong, "提示", 0}} : std::vector<Message>{};
    EXPECT_EQ(shell_.Messages(), messages);
    const std::string started = c.opensMissing ? missing_ : launcher_;
    const std::vector<Opened> opens = c.opens ? std::vector<Opened>{{"open", started, 1}} : std::vector<Opened>{};
    EXPECT_EQ(shell_.Opens(), opens);
    EXPECT_EQ(copy, c.opens ? started : "");
    EXPECT_EQ(ReadGamePath(), c.opens ? started : "");
  }
}

// Clearing the missing path empties only its value: the other keys, their order and the CRLF line
// ends are kept.
TEST_F(GameLaunchTest, MissingFileIsClearedInPlace) {
  WriteBytes(ConfigFile(), "[GeneralCfg]\r\nRunAdd=1\r\nGamePath=" + missing_ + "\r\nAutoPrepare=0\r\n");
  std::string copy;
  StartGame(shell_, kMainWindow, copy, [] {});
  EXPECT_EQ(ReadBytes(ConfigFile()), "[GeneralCfg]\r\nRunAdd=1\r\nGamePath=\r\nAutoPrepare=0\r\n");
}

#if defined(_WIN32)
// When the settings file refuses the write (here another program holds it for reading only), the
// missing file is still reported once and the dialog runs.
TEST_F(GameLaunchTest, UnwritableSettingsGiveOneMessage) {
  StoreGamePath(missing_);
  HANDLE held = CreateFileA(ConfigFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  int dialogRuns = 0;
  std::string copy;
  StartGame(shell_, kMainWindow, copy, [&] { ++dialogRuns; });
  EXPECT_EQ(ReadGamePath(), missing_) << "the write was refused";
  CloseHandle(held);
  EXPECT_EQ(shell_.Messages().size(), 1u);
  EXPECT_EQ(dialogRuns, 1);
}
#endif

// A refused path records one message owned by the path dialog and leaves the file byte for byte as
// it was; saving never opens anything.
TEST_F(GameLaunchTest, SaveStoresOnlyAnExistingFile) {
  struct Case {
    const char* name;
    std::string typed;
    bool saved;
  };
  const Case cases[] = {
      {"launcher in a folder with a space", launcher_, true},
      {"any existing file", ConfigFile(), true},
      {"missing file", missing_, false},
      {"empty text", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_ = RecordingShell();
    const std::string before = "[GeneralCfg]\r\nGamePath=before\r\n";
    WriteBytes(ConfigFile(), before);
    EXPECT_EQ(SaveGamePath(shell_, kPathDialog, c.typed), c.saved);
    if (c.saved) {
      EXPECT_TRUE(shell_.Messages().empty());
      EXPECT_EQ(ReadGamePath(), c.typed);
    } else {
      EXPECT_EQ(shell_.Messages(), (std::vector<Message>{{kPathDialog, kGamePathWrong, "提示", 0}}));
      EXPECT_EQ(ReadBytes(ConfigFile()), before);
    }
    EXPECT_TRUE(shell_.Opens().empty());
  }
}

// The folder is the hint up to its last backslash, without that backslash, so a file in a root
// gives "C:". In GBK the second byte of 乗 is a backslash's byte, and the expected "D:\乗" shows
// that byte is not taken for a separator. No entry, no backslash or a value too long each give "".
TEST_F(GameLaunchTest, BrowseStartsInTheFolderOfTheRegistryHint) {
  struct Case {
    const char* name;
    std::optional<std::string> hint;
    std::string folder;
  };
  const Case cases[] = {
      {"installation path", "D:\\Games\\QQ飞车\\Releasephysx\\QQSpeed_loader.exe", "D:\\Games\\QQ飞车\\Releasephysx"},
      {"file in a drive's root", "C:\\QQSpeed.exe", "C:"},
      {"no backslash", "QQSpeed.exe", ""},
      {"GBK character ending in a backslash's byte", "D:\\乗\\乗.exe", "D:\\乗"},
      {"value too long for the buffer", "D:\\" + std::string(300, 'a') + "\\x.exe", ""},
      {"no registry entry", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_ = RecordingShell();
    if (c.hint) shell_.SetMachineText("SOFTWARE\\Classes\\QQSPeed", "URL Protocol", *c.hint);
    EXPECT_EQ(BrowseFirstFolder(shell_), c.folder);
  }
}

// The shell is not reset between cases, so only the messages each case adds are compared, and
// every call passes the hint's folder to the chooser once. A cancelled choice leaves the stored
// path alone, a missing file gives the executable message, and an existing file is stored before
// the call returns.
TEST_F(GameLaunchTest, BrowseStoresAChosenExistingFileAtOnce) {
  shell_.SetMachineText("SOFTWARE\\Classes\\QQSPeed", "URL Protocol", "E:\\QQ飞车\\QQSpeed_loader.exe");
  struct Case {
    const char* name;
    std::optional<std::string> chosen;
    std::optional<std::string> result;
    std::vector<Message> messages;
  };
  const Case cases[] = {
      {"cancelled", std::nullopt, std::nullopt, {}},
      {"name of no file", missing_, std::nullopt, {{kPathDialog, kExecutableWrong, "提示", 0}}},
      {"existing file", launcher_, launcher_, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell_.SetAnswer(platform::kAnswerOk);
    const size_t before = shell_.Messages().size();
    StoreGamePath("before");
    std::vector<std::string> firstFolders;
    const auto result = BrowseGamePath(shell_, kPathDialog, [&](const std::string& firstFolder) {
      firstFolders.push_back(firstFolder);
      return c.chosen;
    });
    EXPECT_EQ(firstFolders, std::vector<std::string>{"E:\\QQ飞车"});
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::vector<Message>(shell_.Messages().begin() + before, shell_.Messages().end()), c.messages);
    EXPECT_EQ(ReadGamePath(), c.result.value_or("before"));
  }
}

// Each bar becomes a zero and one more zero is appended, so "A|*.a|B|*.b|" ends in two zeros.
TEST(FileDialogFilterTest, BarsBecomeZerosWithOneMoreAtTheEnd) {
  constexpr char launcher[] = "Support Files (*.exe)\0*.exe\0";  // the literal adds the last zero
  EXPECT_EQ(FileDialogFilter(kLauncherFilter), std::string(launcher, sizeof launcher));
  constexpr char two[] = "A\0*.a\0B\0*.b\0";
  EXPECT_EQ(FileDialogFilter("A|*.a|B|*.b|"), std::string(two, sizeof two));
}

// The folder opened is the Documents folder joined by a backslash to the game's folder name, and
// nothing is shown to the user.
TEST(ScreenshotFolderTest, OpensTheGamesFolderInDocuments) {
  RecordingShell shell;
  shell.SetDocumentsFolder("C:\\users\\玩家\\Documents");
  OpenScreenshotFolder(shell);
  EXPECT_EQ(shell.Opens(), (std::vector<Opened>{{"open", "C:\\users\\玩家\\Documents\\QQ飞车", 1}}));
  EXPECT_TRUE(shell.Messages().empty());
}

}  // namespace
