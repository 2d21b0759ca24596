// The dance and room rename settings dialogs from the tool's templates, with a temporary
// Config.ini and a stand-in main window that records what the dialogs post to it: what opening
// reads, what the check box enables, what Save, 确定 and the close button write and post.
#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/win32/dance_settings_dlg.h"
#include "app/win32/room_rename_dlg.h"
#include "base/app_path.h"
#include "base/config.h"
#include "base/window_messages.h"
#include "platform/profile_file.h"
#include "res/resource.h"
#include "tests/temp_dir.h"
#include "tests/ui/doc_shot.h"
#include "tests/ui/gallery/screen_capture.h"
#include "tests/ui/test_windows.h"
#include "ui/framework/win_app.h"

namespace {

// The colour of the explanation text that CountNear looks for in the screen captures.
constexpr std::uint32_t kMuted = Rgb(0x5B, 0x64, 0x78);

// The application's main window as the dialogs see it: it records the tool's messages.
class CStandInMainWnd : public CWnd {
 public:
  CStandInMainWnd() {
    SubclassWindow(CreateWindowExA(0, "STATIC", "main", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr));
    for (UINT message : {WM_DANCE_HOTKEY, WM_ROOM_RENAME}) {
      OnMessage(message, [this, message](WPARAM wParam, LPARAM) {
        received.emplace_back(message, wParam);
        return 0;
      });
    }
  }
  ~CStandInMainWnd() override { DestroyWindow(); }

  // The recorded messages in order of arrival. Tests clear this list between cases.
  std::vector<std::pair<UINT, WPARAM>> received;
};

// Each test: its own Config.ini directory and the stand-in as the application's main window.
class SettingsDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    g_strAppPath = dir.Prefix();
    AfxGetApp()->m_pMainWnd = &mainWnd;
  }
  void TearDown() override {
    AfxGetApp()->m_pMainWnd = nullptr;
    g_strAppPath.clear();
  }

  std::string ConfigFile() const { return dir.File("Config.ini"); }
  void WriteConfig(const std::string& text) const { WriteBytes(ConfigFile(), text); }
  // The "(absent)" default tells a missing key apart from a stored empty value.
  std::string Stored(const char* section, const char* key) const {
    return platform::ReadProfileText(section, key, "(absent)", ConfigFile());
  }

  TempDir dir;
  CStandInMainWnd mainWnd;
};

// The dialog is brought to the front and painted before the pump, so screen captures and clicks
// find it drawn.
void Show(CSkinDialog& dialog) {
  dialog.ShowWindow(SW_SHOWNORMAL);
  SetForegroundWindow(dialog.m_hWnd);
  UpdateWindow(dialog.m_hWnd);
  PumpFor(300);
}

void Click(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

bool Checked(HWND dialog, int id) { return SendMessageA(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The hotkey control returns the virtual key in the low byte and the modifier flags in the high
// byte. That is the same layout the tests build with MAKEWORD(key, modifiers).
WORD Hotkey(HWND dialog) {
  return static_cast<WORD>(SendMessageA(GetDlgItem(dialog, IDC_DANCE_HOTKEY), HKM_GETHOTKEY, 0, 0));
}

void SetHotkey(HWND dialog, BYTE key, BYTE modifiers) {
  SendMessageA(GetDlgItem(dialog, IDC_DANCE_HOTKEY), HKM_SETHOTKEY, MAKEWORD(key, modifiers), 0);
}

// Runs the dialog modally as the main window does, doing one step per 200 ms; the result of the
// run, or nullopt when the steps ran out and the dialog had to be ended from outside.
std::optional<INT_PTR> RunModal(CSkinDialog& dialog, std::vector<std::function<void(HWND)>> steps) {
  // The timer callback is a lambda without captures, so it can convert to a timer procedure. It
  // therefore reaches the dialog and the steps through these statics, which are set only while
  // DoModal runs.
  static CSkinDialog* running = nullptr;
  static std::vector<std::function<void(HWND)>>* pending = nullptr;
  static bool forced = false;
  running = &dialog;
  pending = &steps;
  forced = false;
  // A thread timer with no window: DoModal's loop dispatches a tick every 200 ms. Ticks before the
  // dialog is visible are ignored, and each later tick runs one step. With two steps, the first
  // tick runs step one and the second runs step two. If the dialog is still open at the third
  // tick, that tick posts IDCANCEL and sets forced, and the run returns nullopt.
  const UINT_PTR driver = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR, DWORD) {
    if (running->m_hWnd == nullptr || !IsWindowVisible(running->m_hWnd)) return;
    if (pending->empty()) {
      forced = true;
      PostMessageA(running->m_hWnd, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    // The step is copied out because erase destroys the stored callable.
    const auto step = pending->front();
    pending->erase(pending->begin());
    step(running->m_hWnd);
  });
  const INT_PTR result = dialog.DoModal();
  // The timer is killed and the statics cleared once DoModal returns, so a late tick cannot reach
  // the ended dialog.
  KillTimer(nullptr, driver);
  running = nullptr;
  pending = nullptr;
  if (forced) return std::nullopt;
  return result;
}

// Keys that must not end a settings dialog: Escape and Enter, on the dialog and on its controls.
void PressEscapeAndEnter(HWND dialog) {
  // The keys are posted, not sent. They go through the modal loop's filtering after the step
  // returns and before the next tick.
  for (HWND target : {dialog, GetDlgItem(dialog, IDC_SETTINGS_CLOSE)}) {
    PostMessageA(target, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(target, WM_KEYDOWN, VK_RETURN, 0);
  }
}

// Dispatches pending messages the way the modal loop does: the dialog's filter first.
void PumpAsModal(HWND dialog) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // When the framework's filter or IsDialogMessageA handles a message, it is not dispatched a
    // second time.
    if (CWnd::WalkPreTranslateTree(dialog, &msg) || IsDialogMessageA(dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PressSpace(HWND control) {
  SetFocus(control);
  // A button changes state on the release of Space, so both the key down and the key up are
  // posted.
  PostMessageA(control, WM_KEYDOWN, VK_SPACE, 0x00390001);
  PostMessageA(control, WM_KEYUP, VK_SPACE, static_cast<LPARAM>(0xC0390001u));
}

int CountNear(const ScreenPicture& picture, std::uint32_t rgb) {
  int count = 0;
  // Counts pixels that Near accepts as within 24 of rgb.
  for (std::uint32_t pixel : picture.pixels) count += Near(pixel, rgb, 24) ? 1 : 0;
  return count;
}

// Converts offsets from the window's top-left corner to screen coordinates for CaptureScreen. With
// the window at (100, 200), Area(window, 10, 7, 90, 23) gives {110, 207, 190, 223}.
RECT Area(const RECT& window, int left, int top, int right, int bottom) {
  return RECT{window.left + left, window.top + top, window.left + right, window.top + bottom};
}

// ---- The dance settings

struct DanceOpening {
  const char* name;
  // nullopt means no Config.ini at all; key and modifiers are the hotkey the dialog should show.
  std::optional<std::string> config;
  bool checked;
  BYTE key;
  BYTE modifiers;
};

TEST_F(SettingsDialogsTest, DanceDialogOpensWithTheStoredSettings) {
  // The stored mode is the hotkey's modifier flags: 3 is Shift with Ctrl and 4 is Alt. The key
  // values 65, 120 and 116 are 'A', F9 and F5. The lower-case case shows that section and key
  // names are matched without regard to case. A switch that is not a number reads as off.
  const DanceOpening cases[] = {
      {"no Config.ini: off, F3 alone", std::nullopt, false, VK_F3, 0},
      {"no [DanceCfg]: off, F3 alone", "[GeneralCfg]\r\nRunAdd=1\r\n", false, VK_F3, 0},
      {"saved: on, Shift+Ctrl+A", "[DanceCfg]\r\nDanceCheck=1\r\nDanceKeyValue=65\r\nDanceKeyMode=3\r\n", true, 'A',
       HOTKEYF_SHIFT | HOTKEYF_CONTROL},
      {"lower-case keys: on, Alt+F9", "[dancecfg]\r\ndancecheck=1\r\ndancekeyvalue=120\r\ndancekeymode=4\r\n", true,
       VK_F9, HOTKEYF_ALT},
      {"a switch that is no number: off", "[DanceCfg]\r\nDanceCheck=yes\r\nDanceKeyValue=116\r\n", false, VK_F5, 0},
  };
  for (const DanceOpening& c : cases) {
    SCOPED_TRACE(c.name);
    // The file is removed and a new dialog is made for each case, because only opening reads the
    // settings.
    std::filesystem::remove(ConfigFile());
    if (c.config) WriteConfig(*c.config);
    CDanceSettingsDlg dialog;
    ASSERT_TRUE(dialog.Create());
    Show(dialog);
    EXPECT_EQ(Checked(dialog.m_hWnd, IDC_DANCE_CHECK), c.checked);
    EXPECT_EQ(Hotkey(dialog.m_hWnd), MAKEWORD(c.key, c.modifiers));
    // In every case, the hotkey control is enabled exactly when the switch is checked.
    EXPECT_EQ(IsWindowEnabled(dialog.GetDlgItem(IDC_DANCE_HOTKEY)) != FALSE, c.checked)
        << "the hotkey can be changed only while the dance is on";
    dialog.DestroyWindow();
    PumpMessages();
  }
  EXPECT_TRUE(mainWnd.received.empty()) << "opening posts nothing";
}

TEST_F(SettingsDialogsTest, DanceCheckBoxEnablesTheHotkey) {
  CDanceSettingsDlg dialog;
  ASSERT_TRUE(dialog.Create());
  Show(dialog);
  HWND hotkey = dialog.GetDlgItem(IDC_DANCE_HOTKEY);
  ASSERT_FALSE(IsWindowEnabled(hotkey));
  Click(dialog.m_hWnd, IDC_DANCE_CHECK);
  PumpMessages();
  EXPECT_TRUE(Checked(dialog.m_hWnd, IDC_DANCE_CHECK));
  EXPECT_TRUE(IsWindowEnabled(hotkey));
  Click(dialog.m_hWnd, IDC_DANCE_CHECK);
  PumpMessages();
  EXPECT_FALSE(Checked(dialog.m_hWnd, IDC_DANCE_CHECK));
  EXPECT_FALSE(IsWindowEnabled(hotkey));
  // From the keyboard: Space on the focused check box.
  PressSpace(dialog.GetDlgItem(IDC_DANCE_CHECK));
  PumpAsModal(dialog.m_hWnd);
  EXPECT_TRUE(Checked(dialog.m_hWnd, IDC_DANCE_CHECK));
  EXPECT_TRUE(IsWindowEnabled(hotkey));
  // Toggling the check box changes only the controls; the file is still not created.
  EXPECT_FALSE(std::filesystem::exists(ConfigFile())) << "nothing is stored before Save";
  dialog.DestroyWindow();
  PumpMessages();
}

struct DanceSave {
  const char* name;
  bool turnOn;
  BYTE key;
  BYTE modifiers;
  // The three strings are what Config.ini should hold afterwards.
  const char* check;
  const char* value;
  const char* mode;
};

// Save stores the three keys and asks the main window to register the hotkey; the dialog stays
// open, and the close button then ends it.
TEST_F(SettingsDialogsTest, DanceSaveStoresTheSettingsPostsTheHotkeyMessageAndStaysOpen) {
  const DanceSave cases[] = {
      {"on, Ctrl+F5", true, VK_F5, HOTKEYF_CONTROL, "1", "116", "2"},
      {"on, Shift+Alt+Z", true, 'Z', HOTKEYF_SHIFT | HOTKEYF_ALT, "1", "90", "5"},
      {"off keeps the default key", false, 0, 0, "0", "114", "0"},
  };
  for (const DanceSave& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(ConfigFile());
    mainWnd.received.clear();
    bool openAfterSave = false;
    std::vector<std::pair<UINT, WPARAM>> postedWhileOpen;
    CDanceSettingsDlg dialog;
    // Step one presses Escape and Enter, then sets the switch and the key. Step two saves. Step
    // three checks that the dialog is still open and records what was posted, then closes. The
    // modal loop dispatches Save's post before step three runs.
    const auto result = RunModal(dialog, {[&](HWND d) {
                                            PressEscapeAndEnter(d);
                                            if (c.turnOn) {
                                              Click(d, IDC_DANCE_CHECK);
                                              SetHotkey(d, c.key, c.modifiers);
                                            }
                                          },
                                          [&](HWND d) { Click(d, IDC_DANCE_SAVE); },
                                          [&](HWND d) {
                                            openAfterSave = IsWindowVisible(d) != FALSE;
                                            postedWhileOpen = mainWnd.received;
                                            Click(d, IDC_SETTINGS_CLOSE);
                                          }});
    ASSERT_TRUE(result.has_value()) << "the close button ends it";
    EXPECT_EQ(*result, IDCANCEL);
    EXPECT_TRUE(openAfterSave);
    EXPECT_EQ(Stored(g_szDanceCfg, g_szDanceCheck), c.check);
    EXPECT_EQ(Stored(g_szDanceCfg, g_szDanceKeyValue), c.value);
    EXPECT_EQ(Stored(g_szDanceCfg, g_szDanceKeyMode), c.mode);
    ASSERT_EQ(postedWhileOpen.size(), 1u);
    EXPECT_EQ(postedWhileOpen[0].first, 0x0D65u);
    // The list still holds only Save's message after the close, so the close added none.
    EXPECT_EQ(mainWnd.received.size(), 1u) << "the close button posts nothing";
  }
}

TEST_F(SettingsDialogsTest, DanceCloseButtonStoresNothing) {
  // The file must be byte for byte unchanged after edits that are then closed away.
  const std::string before = "[DanceCfg]\r\nDanceCheck=1\r\nDanceKeyValue=65\r\nDanceKeyMode=2\r\n";
  WriteConfig(before);
  CDanceSettingsDlg dialog;
  const auto result = RunModal(dialog, {[](HWND d) {
                                          PressEscapeAndEnter(d);
                                          Click(d, IDC_DANCE_CHECK);
                                          SetHotkey(d, VK_F7, HOTKEYF_ALT);
                                        },
                                        [](HWND d) { Click(d, IDC_SETTINGS_CLOSE); }});
  ASSERT_TRUE(result.has_value()) << "Escape and Enter leave it open; the close button ends it";
  EXPECT_EQ(*result, IDCANCEL);
  EXPECT_EQ(ReadBytes(ConfigFile()), before);
  EXPECT_TRUE(mainWnd.received.empty());
}

// The caption white on the band, the label and the explanation on the body, the hotkey in its
// frame, the buttons on the band and in the footer.
TEST_F(SettingsDialogsTest, DanceDialogDrawsItsTextsOnTheSkin) {
  CDanceSettingsDlg dialog;
  ASSERT_TRUE(dialog.Create());
  Show(dialog);
  // The checks below use fixed pixel offsets from the window's corner for the caption band, the
  // body and the 41-pixel footer.
  const RECT outer = dialog.GetWindowRect();
  EXPECT_EQ(outer.right - outer.left, 360);
  EXPECT_EQ(outer.bottom - outer.top, 190);
  EXPECT_EQ(dialog.GetWindowText(), "飞车伴舞设置");
  EXPECT_GT(CountNear(CaptureScreen(Area(outer, 10, 7, 90, 23)), kWhite), 30) << "caption";
  EXPECT_GT(CountNear(CaptureScreen(Area(outer, 40, 80, 100, 96)), kInk), 30) << "hotkey label";
  EXPECT_GT(CountNear(CaptureScreen(Area(outer, 40, 114, 330, 130)), kMuted), 100) << "explanation";
  const RECT close =
      dynamic_cast<CWnd*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(IDC_SETTINGS_CLOSE)))->GetRectInParent();
  EXPECT_LE(close.bottom, 30) << "the close button on the band";
  const RECT save =
      dynamic_cast<CWnd*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(IDC_DANCE_SAVE)))->GetRectInParent();
  EXPECT_GE(save.top, 190 - 41) << "Save in the footer";
  EXPECT_LE(save.bottom, 190);
  SaveDocShot(outer, "dance_settings.png");
  // The second shot shows the switch on, which enables the hotkey, with the cursor placed over
  // Save.
  Click(dialog.m_hWnd, IDC_DANCE_CHECK);
  SetCursorPos(outer.left + save.left + 10, outer.top + save.top + 10);
  PumpFor(300);
  SaveDocShot(outer, "dance_settings_on.png");
  dialog.DestroyWindow();
  PumpMessages();
}

// ---- The room rename settings

TEST_F(SettingsDialogsTest, RenameDialogOpensWithTheStoredSwitch) {
  // The rename switch is on when the file or the key is missing; only a stored 0 turns it off.
  const std::pair<std::optional<std::string>, bool> cases[] = {
      {std::nullopt, true},
      {"[GeneralCfg]\r\nRunAdd=1\r\n", true},
      {"[RoomNameCfg]\r\nRoomNameCheck=0\r\n", false},
      {"[RoomNameCfg]\r\nRoomNameCheck=1\r\n", true},
  };
  for (const auto& [config, checked] : cases) {
    SCOPED_TRACE(config.value_or("no Config.ini"));
    std::filesystem::remove(ConfigFile());
    if (config) WriteConfig(*config);
    CRoomRenameDlg dialog;
    ASSERT_TRUE(dialog.Create());
    Show(dialog);
    EXPECT_EQ(Checked(dialog.m_hWnd, IDC_ROOM_RENAME_CHECK), checked);
    dialog.DestroyWindow();
    PumpMessages();
  }
  EXPECT_TRUE(mainWnd.received.empty());
}

// 确定 stores the switch, hands it to the main window and ends the dialog.
TEST_F(SettingsDialogsTest, RenameConfirmStoresPostsAndCloses) {
  const struct {
    const char* name;
    int clicks;
    const char* stored;
    WPARAM posted;
  } cases[] = {{"kept on", 0, "1", 1}, {"turned off", 1, "0", 0}, {"off and on again", 2, "1", 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(ConfigFile());
    mainWnd.received.clear();
    CRoomRenameDlg dialog;
    const auto result = RunModal(dialog, {[&](HWND d) {
                                            PressEscapeAndEnter(d);
                                            for (int i = 0; i < c.clicks; ++i) Click(d, IDC_ROOM_RENAME_CHECK);
                                          },
                                          [](HWND d) { Click(d, IDC_ROOM_RENAME_OK); }});
    ASSERT_TRUE(result.has_value()) << "确定 ends it";
    EXPECT_EQ(*result, IDOK);
    EXPECT_EQ(Stored(g_szRoomNameCfg, g_szRoomNameCheck), c.stored);
    // The post may still be queued when DoModal returns, so the queue is pumped before the
    // messages are counted.
    PumpMessages();
    ASSERT_EQ(mainWnd.received.size(), 1u);
    EXPECT_EQ(mainWnd.received[0].first, 0x0D66u);
    EXPECT_EQ(mainWnd.received[0].second, c.posted);
  }
}

// A toggle followed by the close button must create no Config.ini and post nothing.
TEST_F(SettingsDialogsTest, RenameCloseButtonChangesNothing) {
  CRoomRenameDlg dialog;
  const auto result = RunModal(dialog, {[](HWND d) {
                                          PressEscapeAndEnter(d);
                                          Click(d, IDC_ROOM_RENAME_CHECK);
                                        },
                                        [](HWND d) { Click(d, IDC_SETTINGS_CLOSE); }});
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(*result, IDCANCEL);
  PumpMessages();
  EXPECT_FALSE(std::filesystem::exists(ConfigFile()));
  EXPECT_TRUE(mainWnd.received.empty());
}

TEST_F(SettingsDialogsTest, RenameDialogDrawsItsTextsOnTheSkin) {
  CRoomRenameDlg dialog;
  ASSERT_TRUE(dialog.Create());
  Show(dialog);
  const RECT outer = dialog.GetWindowRect();
  EXPECT_EQ(outer.right - outer.left, 320);
  EXPECT_EQ(outer.bottom - outer.top, 150);
  EXPECT_EQ(dialog.GetWindowText(), "房间改名设置");
  EXPECT_GT(CountNear(CaptureScreen(Area(outer, 10, 7, 90, 23)), kWhite), 30) << "caption";
  EXPECT_GT(CountNear(CaptureScreen(Area(outer, 40, 76, 280, 92)), kMuted), 100) << "explanation";
  SaveDocShot(outer, "room_rename_settings.png");
  // The second shot is taken with the switch turned off.
  Click(dialog.m_hWnd, IDC_ROOM_RENAME_CHECK);
  SetCursorPos(outer.left + 28, outer.top + 54);
  PumpFor(300);
  SaveDocShot(outer, "room_rename_settings_off.png");
  dialog.DestroyWindow();
  PumpMessages();
}

}  // namespace
