// The hover tips on the screen: the bubble comes up after the pointer rests on a registered
// control for 200 ms, above the control and as wide as its text, without taking the focus, and
// goes when the pointer leaves.
#include <gtest/gtest.h>

#include <string>

#include "app/tip_placement.h"
#include "tests/ui/app_dialogs_test_resource.h"
#include "tests/ui/doc_shot.h"
#include "tests/ui/gallery/screen_capture.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/tip_host.h"

namespace {

const std::string kF4Text = "使用F4能够在游戏中截图";
const std::string kShotText = "打开游戏截图目录";
constexpr DWORD kDelay = 200;

class TipWndTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create());
    host.ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow(host.m_hWnd);
    host.Tip().AddTip(IDC_TH_F4, kF4Text);
    host.Tip().AddTip(IDC_TH_SHOT, kShotText);
    PointAt(POINT{20, 60});
    Pump(300);
  }
  void TearDown() override {
    host.DestroyWindow();
    PumpMessages();
  }

  // Messages pass the host's filter first, as in the tool's modal loop.
  void Pump(DWORD milliseconds) const {
    const ULONGLONG end = GetTickCount64() + milliseconds;
    do {
      PumpOnce();
      Sleep(5);
    } while (GetTickCount64() < end);
  }
  void PumpOnce() const {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (filtered && CWnd::WalkPreTranslateTree(host.m_hWnd, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  // Polls the tip's visibility while pumping: milliseconds until it was as wanted, -1 if never.
  long long WaitForTip(bool want, DWORD milliseconds) {
    const ULONGLONG start = GetTickCount64();
    while (GetTickCount64() - start < milliseconds) {
      PumpOnce();
      if (TipVisible() == want) return static_cast<long long>(GetTickCount64() - start);
      Sleep(5);
    }
    return -1;
  }

  // Puts the pointer at a point of the host and tells the window under it.
  void PointAt(POINT client) {
    POINT screen = client;
    ClientToScreen(host.m_hWnd, &screen);
    SetCursorPos(screen.x, screen.y);
    HWND target = ChildWindowFromPoint(host.m_hWnd, client);
    POINT local = screen;
    ScreenToClient(target, &local);
    PostMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(local.x, local.y));
  }
  void PointAtControl(UINT id) {
    const RECT place = ControlOnScreen(id);
    POINT middle{(place.left + place.right) / 2, (place.top + place.bottom) / 2};
    ScreenToClient(host.m_hWnd, &middle);
    PointAt(middle);
  }
  bool TipVisible() { return IsWindowVisible(host.Tip().m_hWnd) != FALSE; }
  RECT TipRectOnScreen() { return host.Tip().GetWindowRect(); }
  RECT ControlOnScreen(UINT id) const {
    RECT rect{};
    ::GetWindowRect(host.GetDlgItem(static_cast<int>(id)), &rect);
    return rect;
  }

  CTipHostDlg host;
  // Whether pumped messages pass the host's filter (and so reach the tips).
  bool filtered = true;
};

TEST_F(TipWndTest, ComesUpAfterThePointerRestsAboveTheControlAndGoesWhenItLeaves) {
  ASSERT_NE(host.Tip().m_hWnd, nullptr);
  EXPECT_FALSE(TipVisible()) << "created hidden";
  EXPECT_NE(GetWindowLongPtrA(host.Tip().m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  const HWND active = GetActiveWindow();
  ASSERT_EQ(active, host.m_hWnd);

  const ULONGLONG start = GetTickCount64();
  PointAtControl(IDC_TH_F4);
  Pump(kDelay / 2);
  EXPECT_FALSE(TipVisible()) << "not before the pointer has rested";
  ASSERT_GE(WaitForTip(true, 3000), 0) << "the tip comes up";
  EXPECT_GE(GetTickCount64() - start, kDelay - 15);

  const RECT tip = TipRectOnScreen();
  const RECT control = ControlOnScreen(IDC_TH_F4);
  EXPECT_EQ(tip.bottom, control.top) << "just above the control";
  EXPECT_EQ(tip.right - tip.left, 6 * static_cast<int>(kF4Text.size()) + 40);
  EXPECT_EQ(tip.right - tip.left, 172) << "ten characters and two bytes";
  EXPECT_EQ(tip.bottom - tip.top, 47);
  const int point = tip.left + kTipPointX;
  EXPECT_GE(point, control.left);
  EXPECT_LE(point, (control.left + control.right) / 2) << "the point towards the control's left part";
  EXPECT_EQ(GetActiveWindow(), active) << "shown without activation";
  EXPECT_EQ(GetForegroundWindow(), active);

  Pump(300);
  const ScreenPicture seen = CaptureScreen(tip);
  int ink = 0;
  for (std::uint32_t pixel : seen.pixels) ink += Near(pixel, kInk, 40) ? 1 : 0;
  EXPECT_GT(ink, 40) << "the text is drawn in the bubble";
  SaveDocShot(ScreenRect(host.m_hWnd, host.Tip().m_hWnd), "tip.png");

  PointAt(POINT{20, 60});
  EXPECT_GE(WaitForTip(false, 1000), 0) << "gone when the pointer leaves";
  PointAtControl(IDC_TH_F4);
  EXPECT_GE(WaitForTip(true, 3000), 0) << "and comes up again on the next rest";
}

// The host moved to a monitor of twice its DPI: the bubble comes up at twice its size, in the
// host's new DPI.
TEST_F(TipWndTest, AfterTheHostsMoveToAnotherDpiTheTipTakesTheNewDpi) {
  const int doubled = 2 * host.Dpi();
  RECT suggested = host.GetWindowRect();
  suggested.right = suggested.left + 2 * CTipHostDlg::kWidth;
  suggested.bottom = suggested.top + 2 * CTipHostDlg::kHeight;
  host.SendMessage(WM_DPICHANGED, MAKEWPARAM(doubled, doubled), reinterpret_cast<LPARAM>(&suggested));
  Pump(100);
  PointAtControl(IDC_TH_F4);
  ASSERT_GE(WaitForTip(true, 3000), 0);
  const RECT tip = TipRectOnScreen();
  EXPECT_EQ(tip.right - tip.left, 2 * 172);
  EXPECT_EQ(tip.bottom - tip.top, 2 * 47);
  EXPECT_EQ(tip.bottom, ControlOnScreen(IDC_TH_F4).top) << "just above the control";
}

TEST_F(TipWndTest, PointerLeavingBeforeTheDelayShowsNothing) {
  PointAtControl(IDC_TH_F4);
  Pump(kDelay / 4);
  PointAt(POINT{20, 60});
  EXPECT_EQ(WaitForTip(true, 4 * kDelay), -1);
}

TEST_F(TipWndTest, UnregisteredControlShowsNothing) {
  PointAtControl(IDC_TH_PLAIN);
  EXPECT_EQ(WaitForTip(true, 4 * kDelay), -1);
}

// One move straight from the F4 button onto the shot button, whose ID comes first: taking the F4
// tip down must not cancel the shot button's pending tip. Only that one move reaches the tips.
TEST_F(TipWndTest, OneMoveStraightOntoAnotherControlShowsItsTip) {
  PointAtControl(IDC_TH_F4);
  ASSERT_GE(WaitForTip(true, 3000), 0);
  filtered = false;
  const RECT shot = ControlOnScreen(IDC_TH_SHOT);
  SetCursorPos((shot.left + shot.right) / 2, (shot.top + shot.bottom) / 2);
  MSG move{host.GetDlgItem(IDC_TH_SHOT), WM_MOUSEMOVE, 0, MAKELPARAM(10, 10), 0, {}};
  host.Tip().RelayEvent(&move);
  EXPECT_FALSE(TipVisible()) << "the F4 tip went with the pointer";
  EXPECT_GE(WaitForTip(true, 3000), 0);
  const RECT tip = TipRectOnScreen();
  EXPECT_EQ(tip.right - tip.left, 6 * static_cast<int>(kShotText.size()) + 40);
  EXPECT_EQ(tip.bottom, shot.top);
}

}  // namespace
