// The gallery on the screen, driven by the pointer: what a player sees of hover, press, disabled
// and checked states, the rounded corners, the animations, the links and the tip.
#include <gtest/gtest.h>

#include <string>

#include "res/resource.h"
#include "tests/ui/gallery/gallery_dialog.h"
#include "tests/ui/gallery/screen_capture.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"

namespace {

using namespace gallery;

// Drives the gallery with real mouse input through SendInput and checks what reaches the screen,
// comparing single-pixel captures with pixels of the same artwork read from the resources. Each
// test creates and shows a fresh dialog with the pointer parked at kAway, a screen point rather
// than a client one. Messages are pumped after every input because painting follows the pointer
// only later. Probes are given in client coordinates and turned into screen ones before capture,
// so the dialog may sit anywhere on the screen.
constexpr POINT kAway{1200, 1000};
constexpr POINT kStartProbe{66, 40};  // in the lower half of the start button, clear of its caption
constexpr POINT kF4Probe{6, 16};
constexpr POINT kTabBar{38, 82};  // the checked tab's orange bar

POINT Offset(POINT a, POINT b) { return POINT{a.x + b.x, a.y + b.y}; }

class GalleryTest : public testing::Test {
 protected:
  // The pointer is parked before the window appears so that no control starts hovered, and the
  // half-second pump lets the first paint reach the screen.
  void SetUp() override {
    MoveTo(kAway);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow(dialog.m_hWnd);
    UpdateWindow(dialog.m_hWnd);
    PumpFor(500);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    PumpMessages();
  }

  POINT OnScreen(POINT client) const {
    ClientToScreen(dialog.m_hWnd, &client);
    return client;
  }
  static void Input(DWORD flags, POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute input runs from 0 to 65535 across the primary screen: x 1919 on a 1920-pixel-wide
    // screen becomes 1919 * 65535 / 1919 = 65535.
    input.mi.dx = screen.x * 65535 / (GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = screen.y * 65535 / (GetSystemMetrics(SM_CYSCREEN) - 1);
    // MOUSEEVENTF_MOVE goes with every event, so a press or release also lands at the given point.
    input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
    PumpFor(200);
  }
  static void MoveTo(POINT screen) { Input(0, screen); }
  void Hover(POINT client) { MoveTo(OnScreen(client)); }
  void Press(POINT client) { Input(MOUSEEVENTF_LEFTDOWN, OnScreen(client)); }
  void Release(POINT client) { Input(MOUSEEVENTF_LEFTUP, OnScreen(client)); }
  void Click(POINT client) {
    Press(client);
    Release(client);
  }
  // Reads one real screen pixel, so any window lying over the probe shows up here too.
  std::uint32_t Seen(POINT client) const {
    const POINT screen = OnScreen(client);
    return CaptureScreen(RECT{screen.x, screen.y, screen.x + 1, screen.y + 1}).At(screen.x, screen.y);
  }
  // What the probe shows once the test holds, or after two seconds of pumping: the screen
  // follows the pointer a little later when the machine is busy.
  template <typename Test>
  std::uint32_t SeenWhen(POINT client, Test test) const {
    std::uint32_t seen = Seen(client);
    // At most 40 rounds of 50 milliseconds. When the test never holds, the last sample is returned
    // so that the caller's expectation reports it.
    for (int i = 0; i < 40 && !test(seen); ++i) {
      PumpFor(50);
      seen = Seen(client);
    }
    return seen;
  }
  std::uint32_t SeenAs(POINT client, std::uint32_t expected) const {
    return SeenWhen(client, [&](std::uint32_t seen) { return seen == expected; });
  }
  std::uint32_t SeenOtherThan(POINT client, std::uint32_t old) const {
    return SeenWhen(client, [&](std::uint32_t seen) { return seen != old; });
  }
  // Asks the control for its check state directly, apart from what the pixels show.
  bool Checked(UINT id) const { return SendMessageA(dialog.GetDlgItem(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

  CGalleryDlg dialog;
};

// Reads one frame of a horizontal strip whose frames are frameWidth wide: frame 2 of the 132-pixel
// start strip at probe x 66 reads picture x 330. The probe must be opaque because a translucent
// artwork pixel is blended with the background on screen. The alpha is then dropped to match Seen.
std::uint32_t Frame(UINT picture, int frameWidth, int frame, POINT probe) {
  const std::uint32_t pixel = PicturePixel(picture, "PNG", frameWidth * frame + probe.x, probe.y);
  EXPECT_EQ(pixel >> 24, 0xFFu) << "an opaque probe";
  return pixel & 0xFFFFFF;
}

TEST_F(GalleryTest, HoverBrightensASingleFramePictureAndDisabledOnesAreGrey) {
  const POINT probe = Offset(kF4, kF4Probe);
  const std::uint32_t plain = Seen(probe);
  EXPECT_EQ(plain, Frame(IDB_F4_HINT, 26, 0, kF4Probe));
  Hover(Offset(kF4, POINT{13, 13}));
  // Waits for any change rather than a known colour, since the hover colour only has to be near
  // the brightened one.
  const std::uint32_t hover = SeenOtherThan(probe, plain);
  EXPECT_NE(hover, plain);
  EXPECT_TRUE(Near(hover, Brightened(plain))) << std::hex << hover << " from " << plain;
  EXPECT_TRUE(Near(Seen(Offset(kF4Disabled, kF4Probe)), Greyed(plain)));
  MoveTo(kAway);
  EXPECT_EQ(SeenAs(probe, plain), plain) << "the pointer left";
}

TEST_F(GalleryTest, StripFramesFollowHoverPressAndDisable) {
  const POINT probe = Offset(kStart, kStartProbe);
  // The start strip is used as four frames in the order normal, hover, pressed and disabled.
  EXPECT_EQ(Seen(probe), Frame(IDB_START_GAME, 132, 0, kStartProbe));
  EXPECT_EQ(Seen(Offset(kStartDisabled, kStartProbe)), Frame(IDB_START_GAME, 132, 3, kStartProbe));
  const std::uint32_t hover = Frame(IDB_START_GAME, 132, 1, kStartProbe);
  const std::uint32_t pressed = Frame(IDB_START_GAME, 132, 2, kStartProbe);
  Hover(Offset(kStart, POINT{60, 20}));
  EXPECT_EQ(SeenAs(probe, hover), hover);
  Press(Offset(kStart, POINT{60, 20}));
  EXPECT_EQ(SeenAs(probe, pressed), pressed);
  // Moving off with the button still held must show it unpressed. Releasing there must then count
  // no click and send no start notification.
  Hover(POINT{400, 200});
  EXPECT_NE(SeenOtherThan(probe, pressed), pressed) << "dragged off: unpressed";
  Release(POINT{400, 200});
  EXPECT_EQ(dialog.Clicks(IDC_G_START), 0) << "released elsewhere: no click";
  EXPECT_EQ(dialog.StartNotifications(), 0);
  Click(Offset(kStart, POINT{60, 20}));
  EXPECT_EQ(dialog.Clicks(IDC_G_START), 1);
  EXPECT_EQ(dialog.StartNotifications(), 1);
  MoveTo(kAway);
  const std::uint32_t normal = Frame(IDB_START_GAME, 132, 0, kStartProbe);
  EXPECT_EQ(SeenAs(probe, normal), normal) << "no hover left behind by the click";
}

TEST_F(GalleryTest, CheckingARadioUnchecksTheOthersOfItsGroup) {
  const POINT firstBar = Offset(kTab, kTabBar);
  // The third tab lies two steps of 80 pixels right of the first, at x 172.
  const POINT thirdTab{kTab.x + 2 * kTabStep, kTab.y};
  const POINT thirdBar = Offset(thirdTab, kTabBar);
  const std::uint32_t bar = PicturePixel(IDB_TAB_CHECKED, "PNG", kTabBar.x, kTabBar.y) & 0xFFFFFF;
  EXPECT_EQ(Seen(firstBar), bar);
  EXPECT_NE(Seen(thirdBar), bar);
  Click(Offset(thirdTab, POINT{38, 30}));
  // The pointer leaves before the bars are probed, so that a hover picture does not cover the
  // checked bar.
  MoveTo(kAway);
  EXPECT_TRUE(Checked(IDC_G_TAB3));
  EXPECT_FALSE(Checked(IDC_G_TAB1));
  EXPECT_EQ(SeenAs(thirdBar, bar), bar);
  EXPECT_NE(SeenOtherThan(firstBar, bar), bar);
  EXPECT_EQ(dialog.Clicks(IDC_G_TAB3), 1);
}

TEST_F(GalleryTest, CornersAreCutRound) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  // GetWindowRgn answers ERROR when the window has no region.
  ASSERT_NE(GetWindowRgn(dialog.m_hWnd, region), ERROR);
  // Both opposite corners fall outside the rounded region, while a point kCorner pixels along the
  // top edge lies inside it.
  EXPECT_FALSE(PtInRegion(region, 0, 0));
  EXPECT_FALSE(PtInRegion(region, kWidth - 1, kHeight - 1));
  EXPECT_TRUE(PtInRegion(region, kCorner, 0));
  DeleteObject(region);
  const std::uint32_t edge = PicturePixel(IDB_FRAME, "PNG", 4, 0) & 0xFFFFFF;
  EXPECT_EQ(Seen(POINT{kCorner + 4, 0}), edge);
  EXPECT_NE(Seen(POINT{0, 0}), edge) << "what lies behind the window shows in the corner";
  EXPECT_NE(Seen(POINT{kWidth - 1, kHeight - 1}), PicturePixel(IDB_FRAME, "PNG", 8, 185) & 0xFFFFFF);
}

TEST_F(GalleryTest, AnimationsPlayAndLinksWork) {
  EXPECT_TRUE(dialog.DownloadAnimation().IsPlaying());
  // Waits up to three seconds for any pixel of a 32-pixel square at the download animation's
  // corner to change.
  const POINT corner = OnScreen(kGifDownload);
  const RECT area{corner.x, corner.y, corner.x + 32, corner.y + 32};
  const ScreenPicture first = CaptureScreen(area);
  EXPECT_TRUE(PumpUntil([&] { return CaptureScreen(area).pixels != first.pixels; }, 3000));
  Click(Offset(kLinkCommand, POINT{10, 8}));
  EXPECT_EQ(dialog.Clicks(IDC_G_LINK_COMMAND), 1);
  PumpFor(GetDoubleClickTime() + 100);  // a second click, not the second half of a double click
  Click(Offset(kLinkCommand, POINT{10, 8}));
  EXPECT_EQ(dialog.Clicks(IDC_G_LINK_COMMAND), 2);
}

TEST_F(GalleryTest, TipBubbleSitsAboveItsControl) {
  const std::string text = "使用F4能够在游戏中截图";
  HWND f4 = dialog.GetDlgItem(IDC_G_F4);
  dialog.Tip().ShowAbove(f4, text);
  PumpFor(300);
  HWND tip = dialog.Tip().m_hWnd;
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(GetWindowLongPtrA(tip, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  RECT bubble{};
  RECT control{};
  GetWindowRect(tip, &bubble);
  GetWindowRect(f4, &control);
  // The bubble's bottom edge meets the control's top edge, with no gap or overlap.
  EXPECT_EQ(bubble.bottom, control.top);
  // Six pixels per byte of the text plus 40: a 10-byte text gives a 100-pixel bubble. Bytes count,
  // not characters, so the width follows how the literal is encoded.
  EXPECT_EQ(bubble.right - bubble.left, 6 * static_cast<int>(text.size()) + 40);
  EXPECT_EQ(bubble.bottom - bubble.top, 47);
  // 13 is the middle of the 26-pixel F4 picture, the point the hover test aims at.
  EXPECT_LT(bubble.left, control.left + 13) << "the point is towards the control's left part";
}

}  // namespace
