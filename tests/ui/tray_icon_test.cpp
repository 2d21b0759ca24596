// The tray icon's Windows side: the hidden message window, the registered notification message
// reaching the callback, and the shell adapter's records in the real notification area.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "app/win32/tray_icon.h"
#include "platform/win32/notify_icon_data.h"
#include "res/resource.h"
#include "tests/recording_notification_area.h"

namespace {

// The message window is looked up by both its class and its window name, so both must match.
constexpr char kClassName[] = "TRAY_ICON_MESSAGE_PROCESSOR_WND_CLASS";
constexpr char kWindowName[] = "TRAY_ICON_MESSAGE_PROCESSOR_WND";
// The tip text given to every tray object here; it holds non-ASCII bytes.
constexpr char kTip[] = "QQ飞车Tavrix";

// One callback call as Record sees it. The context is stored too, so a test can check that the
// pointer handed back is the one given to SetCallback.
struct Notification {
  CTrayIcon* tray;
  UINT mouseMessage;
  void* context;
};

// Has the callback signature SetCallback takes. The context must point to a
// std::vector<Notification>, and each call appends one entry to it.
void Record(CTrayIcon* tray, UINT mouseMessage, void* context) {
  static_cast<std::vector<Notification>*>(context)->push_back({tray, mouseMessage, context});
}

// Dispatches, without translation, every message already queued on this thread, so a posted
// notification reaches the hidden window's procedure before the test looks.
void DispatchPending() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Posts the registered message with wParam 128 and lParam the mouse message, as a shell icon event
// is reported, then dispatches it. The ID is always 128, yet below it also reaches an object made
// with 129.
void Notify(UINT mouseMessage) {
  ASSERT_TRUE(
      PostMessageA(FindWindowA(kClassName, kWindowName), RegisterWindowMessageA("TrayIconMessage"), 128, mouseMessage));
  DispatchPending();
}

TEST(TrayIconWindow, HiddenPopupWithTheGivenClassAndName) {
  tests::RecordingArea area;
  CTrayIcon tray(area, kTip, 128, GetModuleHandleA(nullptr), TRUE);
  HWND window = FindWindowA(kClassName, kWindowName);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window, CTrayIcon::MessageWindow());
  EXPECT_FALSE(IsWindowVisible(window));
  // WS_CLIPSIBLINGS is masked off because the system adds it to top-level windows. What is left
  // must be exactly WS_POPUP, so the window is not visible and has no caption.
  EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & ~WS_CLIPSIBLINGS, static_cast<LONG>(WS_POPUP));
  EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), 0);
  EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow()) << "a top-level window";
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  EXPECT_EQ(GetMenu(window), nullptr);
  RECT rect{};
  GetWindowRect(window, &rect);
  // Zero width and height: the window only receives messages and never shows anything.
  EXPECT_EQ(rect.right - rect.left, 0);
  EXPECT_EQ(rect.bottom - rect.top, 0);

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), kClassName, &windowClass));
  EXPECT_EQ(windowClass.style, 0u);
  EXPECT_EQ(windowClass.cbClsExtra, 0);
  EXPECT_EQ(windowClass.cbWndExtra, 0);
  // Stock icons and cursors come from shared system resources, so loading them again returns the
  // same handles and they compare equal.
  EXPECT_EQ(windowClass.hIcon, LoadIconA(nullptr, IDI_WINLOGO));
  EXPECT_EQ(windowClass.hCursor, LoadCursorA(nullptr, IDC_ARROW));
  EXPECT_EQ(windowClass.hbrBackground, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
  EXPECT_EQ(windowClass.lpszMenuName, nullptr);

  // Constructing this object leaves exactly one record. It is addressed to the message window and
  // carries the registered message as its callback message.
  ASSERT_EQ(area.records.size(), 1u);
  EXPECT_EQ(area.records[0].window, reinterpret_cast<std::uintptr_t>(window));
  EXPECT_EQ(area.records[0].callbackMessage, RegisterWindowMessageA("TrayIconMessage"));
  EXPECT_EQ(CTrayIcon::NotificationMessage(), RegisterWindowMessageA("TrayIconMessage"));
}

// The message window outlives the object that made it. After the first object is destroyed, the
// next object finds the same handle, still a window, and addresses its record to it.
TEST(TrayIconWindow, OneWindowServesEveryTrayObject) {
  tests::RecordingArea area;
  HWND first = nullptr;
  {
    CTrayIcon tray(area, kTip, 128, nullptr, FALSE);
    first = CTrayIcon::MessageWindow();
  }
  CTrayIcon tray(area, kTip, 128, nullptr, TRUE);
  EXPECT_EQ(CTrayIcon::MessageWindow(), first);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(area.records.back().window, reinterpret_cast<std::uintptr_t>(first));
}

TEST(TrayIconWindow, NotificationReachesTheCallbackWithTrayMessageAndContext) {
  tests::RecordingArea area;
  CTrayIcon tray(area, kTip, 128, nullptr, TRUE);
  std::vector<Notification> seen;
  // A notification that arrives before SetCallback must reach no callback.
  Notify(WM_LBUTTONDBLCLK);
  EXPECT_TRUE(seen.empty()) << "no callback yet";
  tray.SetCallback(Record, &seen);
  // The three notifications arrive in posting order, each with this object and the context that
  // was given.
  for (UINT mouseMessage : {WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEMOVE}) Notify(mouseMessage);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].tray, &tray);
  EXPECT_EQ(seen[0].context, &seen);
  EXPECT_EQ(seen[0].mouseMessage, static_cast<UINT>(WM_LBUTTONDBLCLK));
  EXPECT_EQ(seen[1].mouseMessage, static_cast<UINT>(WM_RBUTTONDOWN));
  EXPECT_EQ(seen[2].mouseMessage, static_cast<UINT>(WM_MOUSEMOVE));

  // WM_USER + 1 with the same parameters is not the registered message, so it must not count.
  PostMessageA(CTrayIcon::MessageWindow(), WM_USER + 1, 128, WM_LBUTTONDBLCLK);
  DispatchPending();
  EXPECT_EQ(seen.size(), 3u) << "other messages are not notifications";
}

TEST(TrayIconWindow, TheLastConstructedObjectIsServedAndNeverAfterItsDeletion) {
  tests::RecordingArea area;
  std::vector<Notification> seen;
  CTrayIcon older(area, kTip, 128, nullptr, FALSE);
  older.SetCallback(Record, &seen);
  // The newer object has ID 129, yet it receives the notification posted with 128. Routing goes to
  // the last constructed object, not by ID.
  auto* newer = new CTrayIcon(area, kTip, 129, nullptr, FALSE);
  newer->SetCallback(Record, &seen);
  Notify(WM_LBUTTONDBLCLK);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].tray, newer);
  delete newer;
  Notify(WM_LBUTTONDBLCLK);
  // After the newer object is deleted no callback runs at all. The older object is not made the
  // target again.
  EXPECT_EQ(seen.size(), 1u) << "a deleted object is not called, and the older one was replaced";
}

// The tip has 200 characters, more than szTip's 128 bytes hold, so it must be cut to 127
// characters plus the terminator.
TEST(TrayIconShellRecord, ZeroFilledOfTheVersion2SizeWithTheTipCutTo127) {
  const std::string tip(200, 'a');
  // The fields in order are window, ID, flags, callback message, icon and tip. Each has a distinct
  // value, so a swapped field shows up.
  const platform::NotifyRecord record{0x1234, 128, 7, 0xC0DE, 0x5678, tip};
  const NOTIFYICONDATAA data = platform::ToNotifyIconData(record);
  EXPECT_EQ(data.cbSize, static_cast<DWORD>(NOTIFYICONDATAA_V2_SIZE));
  // The version 2 size ends where guidItem begins, so cbSize is checked against both the constant
  // and that offset.
  EXPECT_EQ(data.cbSize, offsetof(NOTIFYICONDATAA, guidItem));
  EXPECT_EQ(data.hWnd, reinterpret_cast<HWND>(0x1234));
  EXPECT_EQ(data.uID, 128u);
  EXPECT_EQ(data.uFlags, 7u);
  EXPECT_EQ(data.uCallbackMessage, 0xC0DEu);
  EXPECT_EQ(data.hIcon, reinterpret_cast<HICON>(0x5678));
  EXPECT_EQ(std::string(data.szTip), tip.substr(0, 127));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&data);
  // Every byte from the cut tip's terminator to the end of the structure must be zero, including
  // the bytes past cbSize.
  for (std::size_t i = offsetof(NOTIFYICONDATAA, szTip) + 127; i < sizeof data; ++i) {
    ASSERT_EQ(bytes[i], 0) << "byte " << i;
  }
}

// Wine's notification area comes up with the first icon of a session and takes a moment to settle:
// a throwaway icon is added and removed until both are accepted.
class TrayIconShell : public testing::Test {
 protected:
  void SetUp() override {
    platform::NotificationArea& area = platform::SystemNotificationArea();
    const auto window = reinterpret_cast<std::uintptr_t>(CTrayIcon::MessageWindow());
    const platform::NotifyRecord probe{window, 7000, 7, CTrayIcon::NotificationMessage(), area.StandardIcon(), "x"};
    // Deleting needs only the window and the ID; every other field is zero.
    const platform::NotifyRecord gone{window, 7000, 0, 0, 0, ""};
    for (int attempt = 0; attempt < 100; ++attempt) {
      // Add and Delete must both succeed in the same attempt. 100 attempts 100 ms apart allow
      // about ten seconds. ID 7000 stays clear of the 7001 and 7002 the tests use.
      if (area.Add(probe) && area.Delete(gone)) return;
      Sleep(100);
    }
    FAIL() << "no notification area in this session";
  }
};

// The shell keeps the icon between add and delete: a change is accepted only in between.
TEST_F(TrayIconShell, AddModifyDeleteInTheRealNotificationArea) {
  platform::NotificationArea& area = platform::SystemNotificationArea();
  const auto window = reinterpret_cast<std::uintptr_t>(CTrayIcon::MessageWindow());
  const std::uintptr_t icon = area.StandardIcon();
  ASSERT_NE(icon, 0u);
  const platform::NotifyRecord shown{window, 7001, 7, CTrayIcon::NotificationMessage(), icon, kTip};
  // A record that changes only the tip. Whether Modify succeeds shows whether the icon is in the
  // area at that moment.
  const platform::NotifyRecord tip{window, 7001, 4, 0, 0, "新的提示"};
  const platform::NotifyRecord removed{window, 7001, 0, 0, 0, ""};
  ASSERT_TRUE(area.Add(shown)) << "no notification area in this session";
  EXPECT_TRUE(area.Modify(tip));
  EXPECT_TRUE(area.Delete(removed));
  // The same Modify fails once Delete has run, which shows the area dropped the icon.
  EXPECT_FALSE(area.Modify(tip)) << "the icon is gone";
}

TEST_F(TrayIconShell, TrayObjectShowsAndRemovesItsIcon) {
  platform::NotificationArea& area = platform::SystemNotificationArea();
  const auto window = reinterpret_cast<std::uintptr_t>(CTrayIcon::MessageWindow());
  const platform::NotifyRecord tip{window, 7002, 4, 0, 0, "x"};
  // Made with the constructor that takes no area, so it must reach the system area. The ID 7002
  // matches the probing record's ID.
  auto* tray = new CTrayIcon(kTip, 7002, GetModuleHandleA(nullptr), TRUE);
  EXPECT_TRUE(area.Modify(tip)) << "the icon is shown";
  tray->SetVisible(FALSE);
  // Hiding takes the icon out of the area, since Modify on it then fails.
  EXPECT_FALSE(area.Modify(tip)) << "the icon is hidden";
  tray->SetVisible(TRUE);
  EXPECT_TRUE(area.Modify(tip));
  delete tray;
  // Deleting the object removes the icon.
  EXPECT_FALSE(area.Modify(tip)) << "the icon is removed";
}

TEST(TrayIconIcons, MissingIconResourceGivesTheStandardIcon) {
  platform::NotificationArea& area = platform::SystemNotificationArea();
  // Asking the test module for an icon ID it does not hold gives 0.
  EXPECT_EQ(area.LoadIconResource(reinterpret_cast<std::uintptr_t>(GetModuleHandleA(nullptr)), 7002), 0u);
  EXPECT_EQ(area.StandardIcon(), reinterpret_cast<std::uintptr_t>(LoadIconA(nullptr, IDI_APPLICATION)));
  // A null module with a stock icon ID loads a system icon.
  EXPECT_NE(area.LoadIconResource(0, reinterpret_cast<std::uintptr_t>(IDI_WINLOGO)), 0u);
}

// The shipped program's icon as the notification area shows it: the small icon's size for the
// display's scaling, taken from the icon's own image of that size.
TEST(TrayIconIcons, TheProgramsIconAtTheSmallIconSize) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string tool = path;
  // The path is cut after its last backslash, so Tavrix.exe is looked up beside the test
  // executable.
  tool = tool.substr(0, tool.find_last_of('\\') + 1) + "Tavrix.exe";
  // Loaded only as a data and image-resource file, so its resources can be read without running
  // its code.
  HMODULE program = LoadLibraryExA(tool.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(program, nullptr) << tool;
  platform::NotificationArea& area = platform::SystemNotificationArea();
  const auto icon =
      reinterpret_cast<HICON>(area.LoadIconResource(reinterpret_cast<std::uintptr_t>(program), IDR_MAINFRAME));
  ASSERT_NE(icon, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(icon, &info));
  BITMAP colour{};
  GetObjectA(info.hbmColor, sizeof colour, &colour);
  // The colour bitmap must have the display's small-icon size, so LoadIconResource chose the image
  // of that size.
  EXPECT_EQ(colour.bmWidth, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(colour.bmHeight, GetSystemMetrics(SM_CYSMICON));
  // GetIconInfo hands back bitmaps that the caller must delete; the icon itself goes back through
  // the area.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  area.DestroyIcon(reinterpret_cast<std::uintptr_t>(icon));
  FreeLibrary(program);
}

}  // namespace
