// The hyperlink control: colours and underline by state, the capture rules and command mode.
#include <gtest/gtest.h>

#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/dialog.h"
#include "ui/skin/hyperlink.h"

namespace {

// The hover colour that SetUp passes to SetColors, in the packed form that DrawnPicture's counts
// compare against. The normal colour is red and the pressed colour is blue.
constexpr std::uint32_t kLinkGreen = Rgb(0, 160, 0);

class HyperlinkTest : public testing::Test {
 protected:
  // Each test gets a link on the test dialog with red, green and blue for normal, hover and
  // pressed. It runs in command mode, and every command the dialog receives from IDC_T_LINK
  // increments the commands counter.
  void SetUp() override {
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(link.SubclassDlgItem(IDC_T_LINK, &host));
    link.SetColors(RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255));
    link.SetMode(CHyperlink::kSendCommand);
    host.OnCommand(IDC_T_LINK, [this] { ++commands; });
  }
  // Pumping after the destroy handles any messages the destruction left in the queue within this
  // test.
  void TearDown() override {
    host.DestroyWindow();
    PumpMessages();
  }

  CDialog host{IDD_TEST_CONTROLS};
  CHyperlink link;
  int commands = 0;
};

// An underline is detected through LongestRun: the underline adds a stretch of one colour more
// than twice as long as the plain text's longest run.
TEST_F(HyperlinkTest, ColourAndUnderlineFollowThePointer) {
  EXPECT_EQ(link.GetStyle() & SS_TYPEMASK, SS_OWNERDRAW);
  EXPECT_NE(link.GetStyle() & SS_NOTIFY, 0);
  const DrawnPicture normal = DrawWindow(link.m_hWnd);
  EXPECT_GT(normal.Count(kRed), 0);
  EXPECT_EQ(normal.Count(kLinkGreen) + normal.Count(kBlue), 0);
  // The point (3, 3) lies inside the link, so moving the mouse there puts it in the hover state.
  link.SendMessage(WM_MOUSEMOVE, 0, Point(3, 3));
  const DrawnPicture hover = DrawWindow(link.m_hWnd);
  EXPECT_EQ(hover.Count(kRed), 0);
  EXPECT_GT(hover.Count(kLinkGreen), 0);
  EXPECT_GT(hover.LongestRun(kLinkGreen), 2 * normal.LongestRun(kRed)) << "underlined while hovered";
  // While pressed, the link keeps the hover font, which shows as the long blue run, and takes the
  // mouse capture.
  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
  const DrawnPicture pressed = DrawWindow(link.m_hWnd);
  EXPECT_GT(pressed.Count(kBlue), 0);
  EXPECT_GT(pressed.LongestRun(kBlue), 2 * normal.LongestRun(kRed)) << "the hover font while pressed";
  EXPECT_EQ(GetCapture(), link.m_hWnd);
  link.SendMessage(WM_LBUTTONUP, 0, Point(3, 3));
  // After the release and the leave message, the link is back to red in its normal state.
  link.SendMessage(WM_MOUSELEAVE);
  EXPECT_GT(DrawWindow(link.m_hWnd).Count(kRed), 0);

  // The first flag underlines the normal state, as this run check shows.
  link.SetUnderline(true, false);
  EXPECT_GT(DrawWindow(link.m_hWnd).LongestRun(kRed), 2 * normal.LongestRun(kRed)) << "underlined when normal";
}

// The press starts inside the link and the release happens at x = -30, left of it. That release
// gives no command but still ends the capture. A release at (4, 4), still inside, gives exactly
// one command. The pumps let a posted command arrive before the counter is read.
TEST_F(HyperlinkTest, CommandModeSendsTheIdOnlyWhenReleasedOverTheLink) {
  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
  link.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(-30, 3));
  link.SendMessage(WM_LBUTTONUP, 0, Point(-30, 3));
  PumpMessages();
  EXPECT_EQ(commands, 0);
  EXPECT_NE(GetCapture(), link.m_hWnd) << "the capture ends with the release";
  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
  link.SendMessage(WM_LBUTTONUP, 0, Point(4, 4));
  PumpMessages();
  EXPECT_EQ(commands, 1);
}

TEST_F(HyperlinkTest, OnlyAReleaseAfterItsOwnPressActsAndADoubleClickActsOnce) {
  // The mouse moves with the button flag set but without a press on the link, so the release that
  // follows has no press of its own.
  link.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(3, 3));
  link.SendMessage(WM_LBUTTONUP, 0, Point(3, 3));
  PumpMessages();
  EXPECT_EQ(commands, 0) << "pressed elsewhere and released over the link";

  // With CS_DBLCLKS in the class style, the second press arrives as WM_LBUTTONDBLCLK. The sequence
  // down, up, double click, up must give one command, not two.
  ASSERT_NE(GetClassLongPtrA(link.m_hWnd, GCL_STYLE) & CS_DBLCLKS, 0u) << "a second press comes as a double click";
  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
  link.SendMessage(WM_LBUTTONUP, 0, Point(3, 3));
  link.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(3, 3));
  link.SendMessage(WM_LBUTTONUP, 0, Point(3, 3));
  PumpMessages();
  EXPECT_EQ(commands, 1);

  link.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
  // Another window takes the capture in the middle of the press. The later release over the link
  // must then give no command.
  SetCapture(host.m_hWnd);
  ReleaseCapture();
  link.SendMessage(WM_LBUTTONUP, 0, Point(3, 3));
  PumpMessages();
  EXPECT_EQ(commands, 1) << "a press whose capture was taken away";
}

// A link with no window must invalidate nothing. The watcher is shown and pumped first, and paints
// is reset so that only paints caused by SetColors and SetUnderline would be counted.
TEST(HyperlinkWithoutWindow, ChangesNothingOnTheScreenAndKeepsItsUnderlineForTheAttach) {
  CDialog watcher{IDD_TEST_CONTROLS};
  ASSERT_TRUE(watcher.Create());
  int paints = 0;
  watcher.OnMessage(WM_PAINT, [&](WPARAM, LPARAM) {
    ++paints;
    return watcher.Default();
  });
  watcher.ShowWindow(SW_SHOWNA);
  PumpMessages();
  paints = 0;
  CHyperlink link;
  link.SetColors(RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255));
  link.SetUnderline(true, true);
  EXPECT_FALSE(GetUpdateRect(watcher.m_hWnd, nullptr, FALSE)) << "no other window is invalidated";
  PumpMessages();
  EXPECT_EQ(paints, 0);

  // A second link with no underline set is the reference for the run lengths. It has its own text
  // so that it draws red runs.
  CHyperlink plain;
  ASSERT_TRUE(plain.SubclassDlgItem(IDC_T_STATIC, &watcher));
  plain.SetColors(RGB(255, 0, 0), RGB(0, 160, 0), RGB(0, 0, 255));
  plain.SetWindowText("link text");
  // The underline settings made before SubclassDlgItem must be in effect once the link is
  // attached.
  ASSERT_TRUE(link.SubclassDlgItem(IDC_T_LINK, &watcher));
  EXPECT_GT(DrawWindow(link.m_hWnd).LongestRun(kRed), 2 * DrawWindow(plain.m_hWnd).LongestRun(kRed))
      << "underlined when normal, as set before the attach";
  watcher.DestroyWindow();
  PumpMessages();
}

// When a cursor is set, WM_SETCURSOR in the client area returns TRUE and leaves that cursor
// current.
TEST_F(HyperlinkTest, ItsCursorWhenOneIsSet) {
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  link.SetCursor(hand);
  EXPECT_EQ(link.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(link.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            TRUE);
  EXPECT_EQ(GetCursor(), hand);
}

}  // namespace
