// The game path and game start of the real Tavrix.exe under Wine: the start-game command with a
// valid, a deleted and no launcher path, the path dialog's keys, Save and close button, and its look.
#include <windows.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tests/temp_dir.h"
#include "tests/ui/gallery/screen_capture.h"

namespace {

constexpr DWORD kStartTimeout = 30000;
constexpr DWORD kWindowTimeout = 10000;
const std::string kGamePathWrong = "提示：游戏路径错误，请重新设置！";

// The registry entry of an installed game, for the test's life.
class GameRegistryEntry {
 public:
  explicit GameRegistryEntry(const std::string& file) {
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_, &disposition_) !=
        ERROR_SUCCESS) {
      key_ = nullptr;
      return;
    }
    RegSetValueExA(key_, "URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(file.c_str()),
                   static_cast<DWORD>(file.size() + 1));
  }
  ~GameRegistryEntry() {
    if (key_ == nullptr) return;
    RegDeleteValueA(key_, "URL Protocol");
    RegCloseKey(key_);
    if (disposition_ == REG_CREATED_NEW_KEY) RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
  }
  GameRegistryEntry(const GameRegistryEntry&) = delete;
  GameRegistryEntry& operator=(const GameRegistryEntry&) = delete;
  bool Written() const { return key_ != nullptr; }

 private:
  static constexpr char kKey[] = "SOFTWARE\\Classes\\QQSPeed";
  HKEY key_ = nullptr;
  DWORD disposition_ = 0;
};

// A fresh installation of the tool and a stand-in launcher in a folder whose name has a space
// and Chinese characters; the launcher writes launched.txt beside itself when started.
class GameLaunchE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::string bin = BuildBinDirectory();
    ASSERT_TRUE(CreateDirectoryA(gameFolder_.c_str(), nullptr));
    ASSERT_TRUE(CopyFileA((bin + "launch_probe.exe").c_str(), launcher_.c_str(), FALSE));
  }

  void StoreGamePath(const std::string& path) {
    WriteBytes(ConfigFile(), "[GeneralCfg]\r\nRunAdd=0\r\nAutoPrepare=0\r\nGamePath=" + path + "\r\n");
  }
  std::string ConfigFile() const { return tool_.File("Config.ini"); }
  std::string LaunchRecord() const { return gameFolder_ + "launched.txt"; }

  // Starts the tool and waits for its main window to be shown.
  HWND StartTool() { return tool_.Start(); }
  DWORD ToolId() const { return tool_.Process().Id(); }
  void Command(HWND window, UINT id) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // The player clicks the title's menu button and its first item, "路径设置".
  void ChoosePathFromMenu(HWND window) {
    ASSERT_TRUE(BringToFront(window));
    ASSERT_TRUE(ClickAsUser(WindowCentre(GetDlgItem(window, IDC_MENU)), MouseButton::kLeft));
    ASSERT_TRUE(ClickMenuItemAsUser(ToolId(), 0, 9));
  }
  HWND WaitForPathDialog() {
    HWND dialog = nullptr;
    WaitUntil(kWindowTimeout, [&] {
      return (dialog = FindProcessDialog(ToolId(), [](HWND w) { return GetDlgItem(w, IDC_PATH_EDIT) != nullptr; }));
    });
    return dialog;
  }
  HWND WaitForMessageBox() {
    HWND box = nullptr;
    WaitUntil(kWindowTimeout,
              [&] { return (box = FindProcessDialog(ToolId(), [](HWND w) { return WindowText(w) == "提示"; })); });
    return box;
  }
  // Reads the message box, checks its owner and answers OK.
  void ExpectMessageAndPressOk(HWND owner) {
    HWND box = WaitForMessageBox();
    ASSERT_NE(box, nullptr) << "no message box";
    EXPECT_EQ(MessageBoxText(box), kGamePathWrong);
    EXPECT_EQ(GetWindow(box, GW_OWNER), owner);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !IsWindow(box); }));
  }
  void ExpectLaunched() {
    EXPECT_TRUE(WaitUntil(kStartTimeout, [&] { return ReadBytes(LaunchRecord()).has_value(); }));
    EXPECT_EQ(lstrcmpiA(ReadBytes(LaunchRecord()).value_or("").c_str(), launcher_.c_str()), 0);
  }
  void CloseTool(HWND window) { EXPECT_TRUE(tool_.Close(window).has_value()); }

  InstalledTool tool_;
  const std::string gameFolder_ = tool_.Folder() + "QQ飞车 游戏\\";
  const std::string launcher_ = gameFolder_ + "QQSpeed_Launch.exe";
};

TEST_F(GameLaunchE2eTest, StoredLauncherStartsAtOnce) {
  StoreGamePath(launcher_);
  HWND window = StartTool();
  ASSERT_NE(window, nullptr);
  Command(window, IDC_START_GAME);
  ExpectLaunched();
  EXPECT_EQ(FindProcessDialog(ToolId(), [&](HWND w) { return w != window; }), nullptr) << "no dialog, no message";
  CloseTool(window);
}

TEST_F(GameLaunchE2eTest, DeletedLauncherIsReportedClearedAndAskedFor) {
  StoreGamePath(gameFolder_ + "deleted.exe");
  HWND window = StartTool();
  ASSERT_NE(window, nullptr);
  Command(window, IDC_START_GAME);
  ExpectMessageAndPressOk(window);

  HWND dialog = WaitForPathDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(ReadBytes(ConfigFile()), "[GeneralCfg]\r\nRunAdd=0\r\nAutoPrepare=0\r\nGamePath=\r\n");
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PATH_EDIT)), "");
  EXPECT_FALSE(IsWindowEnabled(window)) << "the path dialog is modal";

  ClickButton(dialog, IDCANCEL);
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !IsWindow(dialog); }));
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return IsWindowEnabled(window) != FALSE; }));
  Sleep(500);
  EXPECT_FALSE(ReadBytes(LaunchRecord()).has_value()) << "nothing is started";
  EXPECT_EQ(ReadBytes(ConfigFile()), "[GeneralCfg]\r\nRunAdd=0\r\nAutoPrepare=0\r\nGamePath=\r\n");
  CloseTool(window);
}

// First start without a path: the dialog ignores Escape, Enter and Space, keeps a path of no
// file, and a saved launcher is started as soon as the dialog has closed.
TEST_F(GameLaunchE2eTest, PathDialogStoresOnlyAnExistingLauncher) {
  HWND window = StartTool();
  ASSERT_NE(window, nullptr);
  Command(window, IDC_START_GAME);
  HWND dialog = WaitForPathDialog();
  ASSERT_NE(dialog, nullptr);
  HWND edit = GetDlgItem(dialog, IDC_PATH_EDIT);

  for (int vk : {VK_ESCAPE, VK_RETURN, VK_SPACE, int{'X'}}) PostKeyDown(edit, static_cast<UINT>(vk));
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !WindowText(edit).empty(); }));
  EXPECT_EQ(lstrcmpiA(WindowText(edit).c_str(), "x"), 0) << "the letter is typed, the space is not";
  EXPECT_TRUE(IsWindowVisible(dialog)) << "Escape and Enter do not close the dialog";

  const auto settings = ReadBytes(ConfigFile());
  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((gameFolder_ + "nothing.exe").c_str()));
  ClickButton(dialog, IDC_PATH_SAVE);
  ExpectMessageAndPressOk(dialog);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_EQ(ReadBytes(ConfigFile()), settings) << "nothing is written";
  EXPECT_FALSE(ReadBytes(LaunchRecord()).has_value());

  SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(launcher_.c_str()));
  ClickButton(dialog, IDC_PATH_SAVE);
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !IsWindow(dialog); }));
  ExpectLaunched();
  EXPECT_NE(ReadBytes(ConfigFile()).value_or("").find("GamePath=" + launcher_ + "\r\n"), std::string::npos);
  CloseTool(window);
}

// How the screen differs from the path dialog's look, a line per fault: a blue title band, a white
// body, the footer and the Browse button's face.
std::vector<std::string> PathDialogLookFaults(const ScreenPicture& picture, const RECT& browse) {
  const RECT& outer = picture.area;
  const auto at = [&](int x, int y) { return picture.At(outer.left + x, outer.top + y); };
  const auto red = [](std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); };
  const auto blue = [](std::uint32_t c) { return static_cast<int>(c & 0xFF); };
  std::vector<std::string> faults;
  if (blue(at(300, 15)) <= red(at(300, 15)) + 60) faults.emplace_back("title band blue");
  if (at(200, 130) != 0xFFFFFFu) faults.emplace_back("body white");
  if (at(200, 175) != 0xF4F7FCu) faults.emplace_back("footer");
  if (picture.At(browse.left + 4, browse.top + 4) != 0xEEF3FBu) faults.emplace_back("button face");
  return faults;
}

// The menu's path item, clicked by the player, shows the stored path, also one whose file has gone; the dialog's look
// is checked by probes and kept as a picture.
TEST_F(GameLaunchE2eTest, MenuCommandShowsTheStoredPath) {
  const std::string gone = gameFolder_ + "gone.exe";
  StoreGamePath(gone);
  HWND window = StartTool();
  ASSERT_NE(window, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChoosePathFromMenu(window));
  HWND dialog = WaitForPathDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_PATH_EDIT)), gone);

  RECT outer{};
  GetWindowRect(dialog, &outer);
  EXPECT_EQ(outer.right - outer.left, 410);
  EXPECT_EQ(outer.bottom - outer.top, 190);
  RECT browse{};
  GetWindowRect(GetDlgItem(dialog, IDC_PATH_BROWSE), &browse);
  std::vector<std::string> faults;
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] {
    return (faults = PathDialogLookFaults(CaptureScreen(outer), browse)).empty();
  })) << testing::PrintToString(faults);
  EXPECT_TRUE(SaveScreenPicture(outer, BuildBinDirectory() + "path-dialog.png"));

  ClickButton(dialog, IDCANCEL);
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !IsWindow(dialog); }));
  EXPECT_EQ(ReadBytes(ConfigFile()), "[GeneralCfg]\r\nRunAdd=0\r\nAutoPrepare=0\r\nGamePath=" + gone + "\r\n");
  EXPECT_FALSE(ReadBytes(LaunchRecord()).has_value());
  CloseTool(window);
}

// The game's registry entry names a file in the launcher's folder: Browse opens there, so
// confirming the proposed name chooses the launcher. It is stored at once, kept when the dialog
// is closed, and started by the start-game command.
TEST_F(GameLaunchE2eTest, BrowseStartsInTheGamesFolderAndStoresAtOnce) {
  GameRegistryEntry entry(gameFolder_ + "QQSpeed_loader.exe");
  if (!entry.Written()) GTEST_SKIP() << "no write access to HKEY_LOCAL_MACHINE";
  HWND window = StartTool();
  ASSERT_NE(window, nullptr);
  ASSERT_NO_FATAL_FAILURE(ChoosePathFromMenu(window));
  HWND dialog = WaitForPathDialog();
  ASSERT_NE(dialog, nullptr);
  ClickButton(dialog, IDC_PATH_BROWSE);
  HWND files = nullptr;
  WaitUntil(kStartTimeout, [&] {
    return (files = FindProcessDialog(ToolId(), [&](HWND w) { return GetWindow(w, GW_OWNER) == dialog; }));
  });
  ASSERT_NE(files, nullptr) << "no file dialog";
  PostMessageA(files, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(files, IDOK)));
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !IsWindow(files); }));
  EXPECT_EQ(lstrcmpiA(WindowText(GetDlgItem(dialog, IDC_PATH_EDIT)).c_str(), launcher_.c_str()), 0);
  const std::string stored = WindowText(GetDlgItem(dialog, IDC_PATH_EDIT));
  EXPECT_NE(ReadBytes(ConfigFile()).value_or("").find("GamePath=" + stored + "\r\n"), std::string::npos);

  ClickButton(dialog, IDCANCEL);
  EXPECT_TRUE(WaitUntil(kWindowTimeout, [&] { return !IsWindow(dialog); }));
  EXPECT_NE(ReadBytes(ConfigFile()).value_or("").find("GamePath=" + stored + "\r\n"), std::string::npos);
  Command(window, IDC_START_GAME);
  ExpectLaunched();
  CloseTool(window);
}

}  // namespace
