// The real Tavrix.exe's main window under Wine: its switches at start-up, the keys it ignores,
// the tray's show/hide, the About box and the closing sequence with a user logged in. The keys,
// clicks and menus come from the X server, as the player's do.
#include <windows.h>
#include <gtest/gtest.h>
#include <shellapi.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/window_messages.h"
#include "res/resource.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tests/ui/doc_shot.h"
#include "tests/ui/gallery/screen_capture.h"
#include "ui/skin/scaled_geometry.h"

namespace {

constexpr int kSpeedMode = 1009;
constexpr int kAutoPrepare = 1010;
constexpr int kRunAdd = 1011;
constexpr int kMenuButton = 1013;

// Under Wine without a window manager, hiding a window and removing a tray icon each take about
// 2 s (Wine waits for a manager that never answers), more on a busy machine; the waits allow for
// that and stay below the 5000 ms the window waits for the logout.
constexpr DWORD kHideWait = 4500;
constexpr DWORD kPromptExit = 4000;
// A menu or a repaint under load.
constexpr DWORD kScreenWait = 10000;

int CheckOf(HWND window, int id) { return static_cast<int>(SendMessageA(GetDlgItem(window, id), BM_GETCHECK, 0, 0)); }

// Whether the tool's icon is in the notification area: the shell modifies only an icon it has.
bool TrayIconShown(DWORD processId) {
  HWND messageWindow = nullptr;
  while ((messageWindow = FindWindowExA(nullptr, messageWindow, "TRAY_ICON_MESSAGE_PROCESSOR_WND_CLASS",
                                        "TRAY_ICON_MESSAGE_PROCESSOR_WND")) != nullptr) {
    DWORD owner = 0;
    GetWindowThreadProcessId(messageWindow, &owner);
    if (owner == processId) break;
  }
  if (messageWindow == nullptr) return false;
  NOTIFYICONDATAA record{};
  record.cbSize = NOTIFYICONDATAA_V2_SIZE;
  record.hWnd = messageWindow;
  record.uID = 128;
  record.uFlags = NIF_TIP;
  lstrcpynA(record.szTip, "QQ飞车Tavrix", sizeof record.szTip);
  return Shell_NotifyIconA(NIM_MODIFY, &record) != FALSE;
}

// The window that has the keyboard focus in the window's thread.
HWND FocusIn(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

TEST(MainWindow, FirstStartSwitchesTheStartBoostAndTheReadyOn) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(tool.Config(), "[GeneralCfg]\r\nVerySuperMode=1\r\nRunAdd=1\r\nAutoPrepare=1\r\n");
  EXPECT_EQ(CheckOf(window, kRunAdd), BST_CHECKED);
  EXPECT_EQ(CheckOf(window, kAutoPrepare), BST_CHECKED);
  EXPECT_EQ(CheckOf(window, kSpeedMode), BST_CHECKED);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, kSpeedMode)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, 1044))) << "the dance button is hidden";
  EXPECT_EQ(tool.Close(window), 0u);
}

TEST(MainWindow, AFileWithOnlyTheGamePathKeepsTheSwitchesOff) {
  InstalledTool tool;
  tool.WriteConfig("[GeneralCfg]\r\nGamePath=C:\\Games\\QQSpeed_Launch.exe\r\n");
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(CheckOf(window, kRunAdd), BST_UNCHECKED);
  EXPECT_EQ(CheckOf(window, kAutoPrepare), BST_UNCHECKED);
  EXPECT_EQ(CheckOf(window, kSpeedMode), BST_UNCHECKED);
  // 100 ms after start-up the two switches are applied and written back unchanged.
  ASSERT_TRUE(WaitUntil(5000, [&] { return tool.Config()->find("RunAdd=0") != std::string::npos; }));
  const std::string config = *tool.Config();
  EXPECT_NE(config.find("GamePath=C:\\Games\\QQSpeed_Launch.exe"), std::string::npos);
  EXPECT_NE(config.find("AutoPrepare=0"), std::string::npos);
  EXPECT_EQ(config.find("VerySuperMode"), std::string::npos) << "the file is not completed";
  EXPECT_EQ(config.find("=1"), std::string::npos);
  EXPECT_EQ(tool.Close(window), 0u);
}

// Typed on the focused ready switch, Escape and Enter would reach the dialog's Cancel and OK and
// close it, and Space would toggle the switch.
TEST(MainWindowInput, EscapeEnterAndSpaceDoNotCloseItAltF4Does) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(BringToFront(window));
  HWND ready = GetDlgItem(window, kAutoPrepare);
  PostMessageA(window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(ready), TRUE);
  ASSERT_TRUE(WaitUntil(kScreenWait, [&] { return FocusIn(window) == ready; }));
  const int checked = CheckOf(window, kAutoPrepare);
  ASSERT_TRUE(TypeAsUser("Escape Return space"));
  EXPECT_FALSE(tool.WaitForExit(1500).has_value());
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(CheckOf(window, kAutoPrepare), checked) << "Space left the switch alone";
  EXPECT_EQ(FocusIn(window), ready);
  ASSERT_TRUE(TypeAsUser("alt+F4"));
  EXPECT_EQ(tool.WaitForExit(kToolExitTimeout), 0u);
}

// Wine's notification area on a display without a system tray of its own: a window of its X11
// driver in the session's desktop process, with a child window per icon. The test holds the area,
// so its only icon is the tool's.
HWND TrayIconWindow() {
  HWND area = FindWindowA("__winex11_standalone_tray", nullptr);
  return area != nullptr ? GetWindow(area, GW_CHILD) : nullptr;
}

// The right press on the tool's icon opens its menu ("显示/隐藏", "保存诊断信息", "退出"). A first click gives the
// notification area the focus, as a player's first click on it does: Wine reports that focus
// change to the tool late, and the report would close a menu opened by that very click. A click
// that a busy session lost is made again, as a player would.
void ChooseFromTrayMenu(DWORD processId, HWND icon, int item) {
  const HWND area = GetAncestor(icon, GA_ROOT);
  bool focused = false;
  for (int click = 0; click < 3 && !focused; ++click) {
    ASSERT_TRUE(ClickAsUser(WindowCentre(icon), MouseButton::kLeft));
    focused = WaitUntil(kScreenWait, [&] { return GetForegroundWindow() == area; });
  }
  ASSERT_TRUE(focused) << "the notification area has the focus";
  ASSERT_TRUE(ClickAsUser(WindowCentre(icon), MouseButton::kRight));
  ASSERT_TRUE(ClickMenuItemAsUser(processId, item, 3));
}

// The title's menu button clicked, then the item at `item` of its nine.
void ChooseFromTitleMenu(HWND window, DWORD processId, int item) {
  ASSERT_TRUE(ClickAsUser(WindowCentre(GetDlgItem(window, kMenuButton)), MouseButton::kLeft));
  ASSERT_TRUE(ClickMenuItemAsUser(processId, item, 9));
}

// The dialog of the process with this title once it shows; null when none does.
HWND WaitForDialogTitled(DWORD processId, const std::string& title) {
  HWND dialog = nullptr;
  WaitUntil(kScreenWait, [&] {
    dialog = FindProcessDialog(processId, [&](HWND w) { return WindowText(w) == title; });
    return dialog != nullptr;
  });
  return dialog;
}

// The tool started and in front, its tray icon shown: its window and the notification area's.
void StartInFrontWithTrayIcon(InstalledTool& tool, HWND& window, HWND& icon) {
  window = tool.Start();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntil(kToolStartTimeout, [&] { return TrayIconShown(tool.Process().Id()); }));
  ASSERT_TRUE(BringToFront(window)) << "the tool has taken the foreground it starts with";
  icon = TrayIconWindow();
  ASSERT_NE(icon, nullptr) << "no notification area window";
}

TEST(MainWindowInput, TrayMenuTogglesTheWindowAndADoubleClickBringsItBack) {
  InstalledTool tool;
  HWND window = nullptr;
  HWND icon = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartInFrontWithTrayIcon(tool, window, icon));
  struct Case {
    const char* name;
    int before;
    bool visibleAfter;
  };
  const Case cases[] = {{"visible is hidden", SW_SHOW, false},
                        {"hidden comes back", SW_HIDE, true},
                        {"minimised is restored", SW_MINIMIZE, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShowWindowAsync(window, c.before);
    ASSERT_TRUE(WaitUntil(kHideWait, [&] {
      return (IsWindowVisible(window) != FALSE) == (c.before != SW_HIDE) &&
             (IsIconic(window) != FALSE) == (c.before == SW_MINIMIZE);
    }));
    ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(tool.Process().Id(), icon, 0));
    EXPECT_TRUE(WaitUntil(kHideWait,
                          [&] { return (IsWindowVisible(window) != FALSE) == c.visibleAfter && !IsIconic(window); }));
  }
  ShowWindowAsync(window, SW_HIDE);
  ASSERT_TRUE(WaitUntil(kHideWait, [&] { return !IsWindowVisible(window); }));
  ASSERT_TRUE(ClickAsUser(WindowCentre(icon), MouseButton::kLeft, 2));
  EXPECT_TRUE(WaitUntil(kHideWait, [&] { return IsWindowVisible(window) && GetForegroundWindow() == window; }))
      << "a double click shows the window in front";
  EXPECT_EQ(tool.Close(window), 0u);
}

// Without a game the tray menu's diagnostic is a text alone, which says so; the folder opens.
TEST(MainWindowInput, TrayMenuSavesADiagnosticWithoutAGame) {
  InstalledTool tool;
  HWND window = nullptr;
  HWND icon = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartInFrontWithTrayIcon(tool, window, icon));
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(tool.Process().Id(), icon, 1));
  std::vector<std::filesystem::path> saved;
  ASSERT_TRUE(WaitUntil(kScreenWait, [&] {
    saved.clear();
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(tool.File("Diagnostics"), error)) {
      saved.push_back(entry.path());
    }
    return !saved.empty();
  }));
  ASSERT_EQ(saved.size(), 1u) << "a text and no picture";
  EXPECT_EQ(saved[0].extension(), ".txt");
  EXPECT_NE(ReadSharedFile(saved[0].string()).find("未找到游戏窗口"), std::string::npos);
  EXPECT_TRUE(CloseWindowsTitled("Diagnostics", kScreenWait)) << "the shell opened the folder";
  EXPECT_EQ(tool.Close(window), 0u);
}

TEST(MainWindowInput, TrayMenuExitClosesTheTool) {
  InstalledTool tool;
  HWND window = nullptr;
  HWND icon = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartInFrontWithTrayIcon(tool, window, icon));
  ASSERT_NO_FATAL_FAILURE(ChooseFromTrayMenu(tool.Process().Id(), icon, 2));
  EXPECT_EQ(tool.WaitForExit(kToolExitTimeout), 0u);
}

// The updater's order to end at once: the tool ends without a word, and its icon leaves the
// notification area with it instead of staying there until the pointer passes over it.
TEST(MainWindow, TheUpdatersOrderToEndTakesTheTrayIconAlong) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(WaitUntil(kToolStartTimeout, [&] { return TrayIconWindow() != nullptr; }));
  PostMessageA(window, WM_UPDATE_EXIT, 0, 0);
  EXPECT_EQ(tool.WaitForExit(kToolExitTimeout), 0u);
  EXPECT_TRUE(WaitUntil(kHideWait, [] { return TrayIconWindow() == nullptr; }));
}

// The dance's and the room rename's settings from the menu of the title's menu button (its second
// and third items), each in its own dialog, closed by its close button.
TEST(MainWindowInput, DanceAndRoomRenameSettingsFromThePopupMenu) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  const DWORD processId = tool.Process().Id();
  const struct {
    int item;
    std::string title;
  } cases[] = {{1, "飞车伴舞设置"}, {2, "房间改名设置"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    ASSERT_TRUE(BringToFront(window));
    ASSERT_NO_FATAL_FAILURE(ChooseFromTitleMenu(window, processId, c.item));
    HWND dialog = WaitForDialogTitled(processId, c.title);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(ClickAsUser(WindowCentre(GetDlgItem(dialog, IDC_SETTINGS_CLOSE)), MouseButton::kLeft));
    EXPECT_TRUE(WaitUntil(kScreenWait, [&] { return !IsWindow(dialog); }));
  }
  EXPECT_EQ(tool.Close(window), 0u);
}

// The About box from the menu of the title's menu button (its last item) and from the system menu
// (Alt+Space, its last item).
TEST(MainWindowInput, AboutBoxFromTheSystemMenuAndThePopupMenu) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  const DWORD processId = tool.Process().Id();
  const auto fromMenuButton = [&] { ChooseFromTitleMenu(window, processId, 8); };
  const auto fromSystemMenu = [&] {
    ASSERT_TRUE(TypeAsUser("alt+space"));
    ASSERT_TRUE(WaitUntil(kScreenWait, [&] { return ShownMenu(processId) != nullptr; })) << "no system menu";
    ASSERT_TRUE(TypeAsUser("Up Return"));
  };
  for (const auto& open : {std::function<void()>(fromMenuButton), std::function<void()>(fromSystemMenu)}) {
    ASSERT_TRUE(BringToFront(window));
    ASSERT_NO_FATAL_FAILURE(open());
    HWND about = WaitForDialogTitled(processId, "关于 Quorrel");
    ASSERT_NE(about, nullptr);
    RECT outer{};
    GetWindowRect(about, &outer);
    EXPECT_EQ(outer.right - outer.left, 343);
    EXPECT_EQ(outer.bottom - outer.top, 212);
    PostMessageA(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(WaitUntil(5000, [&] { return !IsWindow(about); }));
  }
  EXPECT_EQ(tool.Close(window), 0u);
}

void CloseLoggedIn(const InstalledTool& tool, HWND window) {
  ASSERT_TRUE(WaitUntil(kToolStartTimeout, [&] { return TrayIconShown(tool.Process().Id()); }));
  SendMessageA(window, WM_LOGIN_STATE, 0, 12345);
  PostMessageA(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(WaitUntil(kHideWait, [&] { return !IsWindowVisible(window); }));
  EXPECT_TRUE(WaitUntil(kHideWait, [&] { return !TrayIconShown(tool.Process().Id()); }));
}

TEST(MainWindow, ClosingWhileLoggedInHidesAtOnceAndEndsWithinFiveSeconds) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  CloseLoggedIn(tool, window);
  EXPECT_FALSE(tool.WaitForExit(1000).has_value()) << "it waits for the logout";
  EXPECT_EQ(tool.WaitForExit(kToolExitTimeout), 0u);
}

TEST(MainWindow, ALogoutReportDuringTheWaitEndsItAtOnce) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  CloseLoggedIn(tool, window);
  PostMessageA(window, WM_LOGIN_STATE, 1, 0);
  EXPECT_EQ(tool.WaitForExit(kPromptExit), 0u) << "before the 5000 ms wait ends";
}

TEST(MainWindow, ALoginStateOfTwoChangesNothing) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  CloseLoggedIn(tool, window);
  SendMessageA(window, WM_LOGIN_STATE, 2, 0);
  EXPECT_FALSE(tool.WaitForExit(1000).has_value()) << "still logged in: waits for the logout";
  PostMessageA(window, WM_LOGIN_STATE, 1, 0);
  EXPECT_EQ(tool.WaitForExit(kPromptExit), 0u);
}

// The visible page windows of the working area (child dialogs), as rectangles in the window.
std::vector<RECT> VisiblePages(HWND window) {
  std::vector<RECT> pages;
  for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
    char className[16] = {};
    GetClassNameA(child, className, sizeof className);
    if (!IsWindowVisible(child) || std::string(className) != "#32770") continue;
    RECT place{};
    GetWindowRect(child, &place);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    pages.push_back(place);
  }
  return pages;
}

std::vector<int> CheckedTabs(HWND window) {
  std::vector<int> checked;
  const int tabs[] = {1000, 1001, 1002, 1033, 1035, 1036};
  for (int tab = 1; tab <= 6; ++tab) {
    if (CheckOf(window, tabs[tab - 1]) == BST_CHECKED) checked.push_back(tab);
  }
  return checked;
}

bool SameRect(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// A tab button's click and a page's link message both switch the page shown in the working area.
TEST(MainWindow, TabsSwitchThePages) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  const RECT news{4, 120, 528, 420};
  const RECT naming{4, 120, 734, 420};
  const RECT signature{4, 117, 734, 414};
  ASSERT_EQ(VisiblePages(window).size(), 1u);
  EXPECT_TRUE(SameRect(VisiblePages(window)[0], news));
  EXPECT_EQ(CheckedTabs(window), std::vector<int>{1});

  SendMessageA(GetDlgItem(window, 1002), BM_CLICK, 0, 0);
  ASSERT_EQ(VisiblePages(window).size(), 1u);
  EXPECT_TRUE(SameRect(VisiblePages(window)[0], naming));
  EXPECT_EQ(CheckedTabs(window), std::vector<int>{3});

  SendMessageA(window, WM_PANEL_LINK, 5, 0);
  ASSERT_EQ(VisiblePages(window).size(), 1u);
  EXPECT_TRUE(SameRect(VisiblePages(window)[0], signature));
  EXPECT_EQ(CheckedTabs(window), std::vector<int>{5});

  SendMessageA(window, WM_PANEL_LINK, 6, 0);
  EXPECT_EQ(VisiblePages(window).size(), 3u) << "the gift page, the login panel and the gift side panel";
  EXPECT_EQ(CheckedTabs(window), std::vector<int>{6});
  SendMessageA(window, WM_PANEL_LINK, 0, 0);
  SendMessageA(window, WM_PANEL_LINK, 8, 0);
  EXPECT_EQ(CheckedTabs(window), std::vector<int>{6}) << "other values change nothing";
  EXPECT_EQ(tool.Close(window), 0u);
}

int Red(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
bool IsDarkBlue(std::uint32_t c) { return Blue(c) > 100 && Blue(c) > Red(c) + 60 && Green(c) < 120; }
bool IsOrange(std::uint32_t c) { return Red(c) > 220 && Green(c) > 60 && Green(c) < 180 && Blue(c) < 80; }

bool IsWhite(std::uint32_t c) { return c == 0xFFFFFFu; }
bool IsNotOrange(std::uint32_t c) { return !IsOrange(c); }

std::string Hex(std::uint32_t c) {
  char text[16];
  std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(c));
  return text;
}

// The display's DPI, which the tool, aware of each monitor's, draws its window for.
int DisplayDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

// How the screen differs from the finished window, a line per fault: header and footer bands, the
// white working area, the orange start button, the tabs, the switches and the feedback link, each
// looked for at its design place scaled to the display's DPI.
std::vector<std::string> FinishedLookFaults(const ScreenPicture& picture, const RECT& outer) {
  const int dpi = DisplayDpi();
  const auto at = [&](int x, int y) {
    return picture.At(outer.left + ScaleEdge(x, dpi), outer.top + ScaleEdge(y, dpi));
  };
  struct Spot {
    const char* what;
    int x;
    int y;
    bool (*holds)(std::uint32_t);
  };
  const Spot spots[] = {
      {"header band", 380, 20, IsDarkBlue},        {"footer band", 560, 480, IsDarkBlue},
      {"the news page", 260, 200, IsWhite},        {"start game", 130, 440, IsOrange},
      {"start boost checked", 325, 449, IsOrange}, {"the map switch is disabled", 407, 449, IsNotOrange}};
  std::vector<std::string> faults;
  for (const Spot& spot : spots) {
    if (!spot.holds(at(spot.x, spot.y))) faults.push_back(std::string(spot.what) + ": " + Hex(at(spot.x, spot.y)));
  }
  if (at(50, 80) == at(130, 80)) faults.emplace_back("tab 1 checked, tab 2 not");
  // Every pixel of the link's line at the display's scale.
  int whiteInLink = 0;
  const int row = outer.top + ScaleEdge(455, dpi);
  for (int x = ScaleEdge(664, dpi); x < ScaleEdge(716, dpi); ++x) {
    whiteInLink += picture.At(outer.left + x, row) == 0xFFFFFFu;
  }
  if (whiteInLink <= 3) faults.emplace_back("the feedback link is white on the footer");
  return faults;
}

// The window as the player sees it once drawn.
TEST(MainWindow, LooksFinished) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  RECT outer{};
  GetWindowRect(window, &outer);
  const int dpi = DisplayDpi();
  ASSERT_NEAR(outer.right - outer.left, 738 * dpi / 96.0, 1);
  ASSERT_NEAR(outer.bottom - outer.top, 488 * dpi / 96.0, 1);
  std::vector<std::string> faults;
  EXPECT_TRUE(WaitUntil(kScreenWait, [&] {
    return (faults = FinishedLookFaults(CaptureScreen(outer), outer)).empty();
  })) << testing::PrintToString(faults);
  const std::string shot = dpi == kDesignDpi ? "main-window.png" : "main-window-" + std::to_string(dpi) + "dpi.png";
  SaveScreenPicture(outer, BuildBinDirectory() + shot);
  SaveDocShot(outer, shot.c_str());
  EXPECT_EQ(tool.Close(window), 0u);
}

// The first frame on the screen already has the finished frame's header and footer (only the
// pages come into the working area afterwards): no tab is checked a moment later.
TEST(MainWindow, TheFirstFrameIsTheFinishedFrame) {
  InstalledTool tool;
  StartedProcess process(tool.File("Tavrix.exe"), tool.Folder());
  ASSERT_TRUE(process.Started());
  HWND window = nullptr;
  std::vector<std::string> faults;
  const std::vector<std::string> onlyTheTabs{"tab 1 checked, tab 2 not"};
  EXPECT_TRUE(WaitUntil(kToolStartTimeout, [&] {
    RECT outer{};
    window = FindWindowA(nullptr, "QQ飞车Tavrix");
    if (window == nullptr || !IsWindowVisible(window) || !GetWindowRect(window, &outer)) return false;
    faults = FinishedLookFaults(CaptureScreen(outer), outer);
    return faults.empty() || faults == onlyTheTabs;
  }));
  EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
  ASSERT_NE(window, nullptr);
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 1;
  EXPECT_TRUE(process.WaitForExit(kToolExitTimeout, exitCode));
}

bool IsMutedText(std::uint32_t c) { return c != 0xFFFFFFu && Blue(c) >= Red(c) && Red(c) > 80 && Red(c) < 230; }

struct Tab {
  int button;
  const char* shot;
  std::vector<RECT> places;  // where a stand-in's line lies
};

// How the screen differs from the tab's stand-ins: a muted line across the middle of each place,
// white around it.
std::vector<std::string> StandInFaults(const ScreenPicture& picture, const RECT& outer, const Tab& tab) {
  std::vector<std::string> faults;
  for (const RECT& place : tab.places) {
    const std::string where = std::to_string(place.left) + "," + std::to_string(place.top);
    const int midY = (place.top + place.bottom) / 2;
    int muted = 0;
    for (int y = midY - 8; y <= midY + 8; ++y) {
      for (int x = place.left + 1; x < place.right - 1; ++x) {
        muted += IsMutedText(picture.At(outer.left + x, outer.top + y));
      }
    }
    if (muted <= 20) faults.push_back("no muted line at " + where);
    const std::uint32_t corner = picture.At(outer.left + place.left + 20, outer.top + place.top + 20);
    if (corner != 0xFFFFFFu) faults.push_back("not white at " + where + ": " + Hex(corner));
  }
  return faults;
}

// Every tab as the player sees it under Wine, where no page can be shown: the working area stays
// white with the stand-in's muted line in the middle of each page's place, never an empty hole.
TEST(MainWindow, EachTabShowsItsPagesOrTheirStandIns) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  SetForegroundWindow(window);
  const Tab tabs[] = {
      {1000, "tab1-news.png", {{4, 120, 528, 420}, {528, 120, 734, 420}}},
      {1001, "tab2-bonus.png", {{528, 120, 734, 420}}},
      {1002, "tab3-naming.png", {{4, 120, 734, 420}}},
      {1033, "tab4-video.png", {{4, 120, 734, 420}}},
      {1035, "tab5-signature.png", {{4, 120, 734, 417}}},
      {1036, "tab6-gifts.png", {{4, 117, 529, 416}, {529, 237, 733, 417}}},
  };
  RECT outer{};
  GetWindowRect(window, &outer);
  ScreenPicture previousTab;
  for (const Tab& tab : tabs) {
    SendMessageA(GetDlgItem(window, tab.button), BM_CLICK, 0, 0);
    // Several tabs show their stand-ins in the same places: the screen must have changed since the
    // last tab and settled, so that the previous tab's picture never passes for this one's.
    ScreenPicture last;
    std::vector<std::string> faults;
    EXPECT_TRUE(WaitUntil(kScreenWait,
                          [&] {
                            ScreenPicture picture = CaptureScreen(outer);
                            faults = StandInFaults(picture, outer, tab);
                            if (!previousTab.pixels.empty() && picture.pixels == previousTab.pixels)
                              faults.emplace_back("still the last tab");
                            if (picture.pixels != last.pixels) faults.emplace_back("still drawing");
                            last = std::move(picture);
                            return faults.empty();
                          }))
        << tab.shot << " " << testing::PrintToString(faults);
    previousTab = last;
    SaveDocShot(outer, tab.shot);
  }
  EXPECT_EQ(tool.Close(window), 0u);
}

// The screenshot button's tip comes up when the pointer rests on it and goes when it leaves.
TEST(MainWindow, HoverTipOfTheScreenshotButton) {
  InstalledTool tool;
  HWND window = tool.Start();
  ASSERT_NE(window, nullptr);
  HWND button = GetDlgItem(window, 1007);
  RECT place{};
  GetWindowRect(button, &place);
  const POINT inside{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
  SetCursorPos(inside.x, inside.y);
  PostMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(inside.x - place.left, inside.y - place.top));
  HWND tip = nullptr;
  const auto shownTip = [&] {
    for (HWND w = GetTopWindow(nullptr); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
      DWORD owner = 0;
      GetWindowThreadProcessId(w, &owner);
      RECT r{};
      GetWindowRect(w, &r);
      if (owner == tool.Process().Id() && w != window && IsWindowVisible(w) && r.bottom - r.top == 47) {
        tip = w;
        return true;
      }
    }
    return false;
  };
  ASSERT_TRUE(WaitUntil(kHideWait, shownTip));
  RECT bubble{};
  GetWindowRect(tip, &bubble);
  EXPECT_EQ(bubble.bottom, place.top) << "just above the button";
  EXPECT_EQ(bubble.right - bubble.left, 6 * 16 + 40) << "\"打开游戏截图目录\" is 16 bytes";
  SetCursorPos(WindowCentre(window).x, WindowCentre(window).y);
  PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 300));
  EXPECT_TRUE(WaitUntil(kHideWait, [&] { return !IsWindowVisible(tip); }));
  EXPECT_EQ(tool.Close(window), 0u);
}

}  // namespace
