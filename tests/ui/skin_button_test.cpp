// The image button: pictures by state, captions by state, click emulation of check boxes and
// radio buttons, the notify message and its moment, size and shape from the picture.
#include <gtest/gtest.h>

#include <map>

#include "res/resource.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/dialog.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_messages.h"

namespace {

// Private message the buttons send to their parent through SetNotify.
constexpr UINT kNotify = WM_APP + 3;
constexpr std::uint32_t kYellow = Rgb(255, 255, 0);

// Drops the alpha byte so a picture pixel can be compared with a drawn pixel.
std::uint32_t Opaque(std::uint32_t argb) { return argb & 0xFFFFFF; }

// The colour of a mostly transparent picture pixel over a background.
std::uint32_t Over(std::uint32_t argb, std::uint32_t background) {
  // The top byte of an ARGB value is its alpha, 0 clear to 255 opaque.
  const int alpha = static_cast<int>(argb >> 24);
  // Blends with rounding to nearest: for top 255, bottom 0, alpha 128, (32640 + 127) / 255 gives
  // 128.
  const auto mix = [alpha](int top, int bottom) { return (top * alpha + bottom * (255 - alpha) + 127) / 255; };
  return Rgb(mix(Red(argb), Red(background)), mix(Green(argb), Green(background)), mix(Blue(argb), Blue(background)));
}

// A caption drawn in one colour; the alpha is forced to 0xFF so the drawn ink can be counted by
// exact colour.
SkinTextItem Square(std::uint32_t rgb) {
  SkinTextItem item;
  item.text = "■■";
  item.fontSize = 14;
  item.color = 0xFF000000 | rgb;
  item.layout = {0, 0, 0, 0};
  item.relative = true;
  return item;
}

class SkinButtonTest : public testing::Test {
 protected:
  // The host dialog counts command clicks per control id and counts kNotify messages, so each test
  // can check both paths.
  void SetUp() override {
    ASSERT_TRUE(host.Create());
    for (UINT id : {IDC_T_PUSH, IDC_T_CHECK, IDC_T_RADIO1, IDC_T_RADIO2, IDC_T_RADIO3, IDC_T_AFTER}) {
      host.OnCommand(id, [this, id] { ++clicks[id]; });
    }
    host.OnMessage(kNotify, [this](WPARAM, LPARAM) {
      ++notifications;
      return LRESULT{0};
    });
  }
  void TearDown() override {
    host.DestroyWindow();
    PumpMessages();
  }
  // Subclasses a template control and hands it back; EXPECT is used because gtest allows ASSERT
  // only in functions returning void.
  CSkinButtonEx& Attach(CSkinButtonEx& button, UINT id) {
    EXPECT_TRUE(button.SubclassDlgItem(id, &host));
    return button;
  }
  // A press and release at the same client point, (5,5) by default, which lies inside each button.
  static void Click(CSkinButtonEx& button, int x = 5, int y = 5) {
    button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
    button.SendMessage(WM_LBUTTONUP, 0, Point(x, y));
  }

  CDialog host{IDD_TEST_CONTROLS};
  std::map<UINT, int> clicks;
  int notifications = 0;
  // The buttons are fixture members so they stay alive until TearDown has destroyed the host
  // window.
  CSkinButtonEx m_push;
  CSkinButtonEx m_check;
  CSkinButtonEx m_radio1;
  CSkinButtonEx m_radio2;
  CSkinButtonEx m_radio3;
  CSkinButtonEx m_after;
};

TEST_F(SkinButtonTest, StripShowsTheFrameOfEachState) {
  CSkinButtonEx& button = Attach(m_push, IDC_T_PUSH);
  // A strip of four frames side by side, each 80 pixels wide, in the order normal, hover, pressed,
  // disabled as this test expects.
  ASSERT_TRUE(button.SetImage(IDB_BUTTON, "PNG", 4, TRUE));
  const int x = 6;
  const int y = 13;
  std::uint32_t frames[4];
  // Reads the same spot in each frame: frame 2 is probed at x = 160 + 6 = 166.
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t pixel = PicturePixel(IDB_BUTTON, "PNG", 80 * i + x, y);
    // An opaque probe lets the drawn colour equal the picture colour with no blending.
    ASSERT_EQ(pixel >> 24, 0xFFu) << "an opaque probe";
    frames[i] = Opaque(pixel);
  }
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(x, y), frames[0]);
  button.SendMessage(WM_MOUSEMOVE, 0, Point(x, y));
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(x, y), frames[1]) << "hover";
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(x, y), frames[2]) << "pressed";
  button.SendMessage(WM_LBUTTONUP, 0, Point(x, y));
  // Releasing first keeps the pressed state from mixing with the disabled one.
  button.EnableWindow(FALSE);
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(x, y), frames[3]) << "disabled";
}

TEST_F(SkinButtonTest, SingleFrameBrightensShiftsAndGreys) {
  CSkinButtonEx& button = Attach(m_push, IDC_T_PUSH);
  button.SetWindowText("");
  // With one frame the other states are derived: brighter on hover, moved by the pressed offset,
  // greyed when disabled; Near allows for rounding.
  ASSERT_TRUE(button.SetImage(IDB_F4_HINT, "PNG", 1, TRUE));
  button.SetPressedOffset(2, 2);
  const int x = 6;
  const int y = 16;
  const std::uint32_t pixel = PicturePixel(IDB_F4_HINT, "PNG", x, y);
  ASSERT_EQ(pixel >> 24, 0xFFu);
  const std::uint32_t plain = Opaque(pixel);
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(x, y), plain);
  button.SendMessage(WM_MOUSEMOVE, 0, Point(x, y));
  const std::uint32_t hover = DrawWindow(button.m_hWnd).At(x, y);
  EXPECT_TRUE(Near(hover, Brightened(plain))) << std::hex << hover << " from " << plain;
  EXPECT_NE(hover, plain);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(x, y));
  // The offset of 2,2 moves the whole picture, so the plain colour from (6,16) now shows at
  // (8,18).
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(x + 2, y + 2), plain) << "pressed: moved by the offset";
  button.SendMessage(WM_LBUTTONUP, 0, Point(x, y));
  button.EnableWindow(FALSE);
  EXPECT_TRUE(Near(DrawWindow(button.m_hWnd).At(x, y), Greyed(plain)));
}

TEST_F(SkinButtonTest, FourPicturesDrawTheStatePictureUnderTheNormalOne) {
  CSkinButtonEx& tab = Attach(m_radio1, IDC_T_RADIO1);
  // Separate pictures for normal, hover and checked; the fourth id is 0.
  ASSERT_TRUE(tab.SetImages(IDB_TAB_NEWS, IDB_TAB_HOVER, IDB_TAB_CHECKED, 0, TRUE));
  const int x = 3;
  const int y = 40;
  // The probe is where the normal picture is clear, so only the state picture drawn beneath it,
  // blended over the button face, shows there.
  ASSERT_EQ(PicturePixel(IDB_TAB_NEWS, "PNG", x, y) >> 24, 0u) << "the tab picture is clear at the probe";
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // COLORREF keeps red in the low byte, so the face colour is rebuilt with Rgb to match
  // DrawnPicture's order.
  const std::uint32_t background = Rgb(GetRValue(face), GetGValue(face), GetBValue(face));
  EXPECT_EQ(DrawWindow(tab.m_hWnd).At(x, y), background);
  tab.SendMessage(WM_MOUSEMOVE, 0, Point(x, y));
  EXPECT_TRUE(Near(DrawWindow(tab.m_hWnd).At(x, y), Over(PicturePixel(IDB_TAB_HOVER, "PNG", x, y), background)));
  // Ending the hover leaves the checked state alone to pick the picture.
  tab.SendMessage(WM_MOUSELEAVE);
  tab.SetCheck(BST_CHECKED);
  EXPECT_TRUE(Near(DrawWindow(tab.m_hWnd).At(x, y), Over(PicturePixel(IDB_TAB_CHECKED, "PNG", x, y), background)));
}

TEST_F(SkinButtonTest, CheckBoxesToggleAndRadiosUncheckTheirGroup) {
  CSkinButtonEx& check = Attach(m_check, IDC_T_CHECK);
  // With the default notify moment each click is expected to send one kNotify besides the ordinary
  // BN_CLICKED.
  check.SetNotify(kNotify);
  Click(check);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  Click(check);
  EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
  PumpMessages();
  EXPECT_EQ(clicks[IDC_T_CHECK], 2) << "the ordinary click notification still arrives";
  EXPECT_EQ(notifications, 2);

  CSkinButtonEx& one = Attach(m_radio1, IDC_T_RADIO1);
  CSkinButtonEx& two = Attach(m_radio2, IDC_T_RADIO2);
  CSkinButtonEx& three = Attach(m_radio3, IDC_T_RADIO3);
  CSkinButtonEx& after = Attach(m_after, IDC_T_AFTER);
  // IDC_T_AFTER is expected to lie in another group, so its check must survive the clicks below.
  one.SetCheck(BST_CHECKED);
  after.SetCheck(BST_CHECKED);
  PumpMessages();
  // Clicking the second radio unchecks the rest of its group; the pump lets any posted group
  // updates run before the checks.
  Click(two);
  PumpMessages();
  EXPECT_EQ(one.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(two.GetCheck(), BST_CHECKED);
  EXPECT_EQ(three.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(after.GetCheck(), BST_CHECKED) << "another group";
  // SetCheck alone, without a click, also unchecks the others in the group.
  three.SetCheck(BST_CHECKED);
  PumpMessages();
  EXPECT_EQ(two.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(after.GetCheck(), BST_CHECKED);

  CSkinButtonEx& push = Attach(m_push, IDC_T_PUSH);
  // A push button ignores BST_CHECKED and stays unchecked.
  push.SetCheck(BST_CHECKED);
  EXPECT_EQ(push.GetCheck(), BST_UNCHECKED) << "a push button never stays checked";
  check.SetCheck(BST_CHECKED);
  // WM_CANCEL_CHECKED_RADIO unchecks only radio buttons; a check box keeps its state.
  check.SendMessage(WM_CANCEL_CHECKED_RADIO);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED) << "only radio buttons uncheck themselves";
}

TEST_F(SkinButtonTest, PressAndDragOffShowsUnpressedAndSendsNothing) {
  CSkinButtonEx& check = Attach(m_check, IDC_T_CHECK);
  ASSERT_TRUE(check.SetImage(IDB_BUTTON, "PNG", 4, TRUE));
  check.SetNotify(kNotify);
  // The pressed frame is the third in the strip, so its probe is at x = 160 + 6.
  const std::uint32_t pressed = Opaque(PicturePixel(IDB_BUTTON, "PNG", 160 + 6, 13));
  check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
  // The press captures the mouse, so moves outside the button still reach it.
  EXPECT_EQ(GetCapture(), check.m_hWnd);
  EXPECT_EQ(DrawWindow(check.m_hWnd).At(6, 13), pressed);
  // Dragging off while held shows the unpressed frame, coming back shows the pressed one, and
  // releasing outside toggles nothing, sends nothing and ends the capture.
  check.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(-20, -20));
  EXPECT_NE(DrawWindow(check.m_hWnd).At(6, 13), pressed) << "dragged off: unpressed";
  check.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(5, 5));
  EXPECT_EQ(DrawWindow(check.m_hWnd).At(6, 13), pressed) << "back on: pressed";
  check.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Point(-20, -20));
  check.SendMessage(WM_LBUTTONUP, 0, Point(-20, -20));
  PumpMessages();
  EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
  EXPECT_EQ(clicks[IDC_T_CHECK], 0);
  EXPECT_EQ(notifications, 0);
  EXPECT_NE(GetCapture(), check.m_hWnd);
}

TEST_F(SkinButtonTest, NotifyMomentDecidesWhenTheClickHappens) {
  struct Case {
    int moment;
    int afterMove, afterPress, afterRelease;
  };
  // Each row gives the notify moment and the expected kNotify count after the move, the press and
  // the release; hover fires at once and nothing more follows.
  const Case cases[] = {{CSkinButtonEx::kNotifyOnHover, 1, 1, 1},
                        {CSkinButtonEx::kNotifyOnPress, 0, 1, 1},
                        {CSkinButtonEx::kNotifyOnRelease, 0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.moment);
    // A fresh child dialog per case starts the count and the check state clean.
    CDialog dialog(IDD_TEST_CONTROLS);
    ASSERT_TRUE(dialog.Create(&host));
    int count = 0;
    dialog.OnMessage(kNotify, [&count](WPARAM, LPARAM) { return LRESULT{++count}; });
    CSkinButtonEx check;
    ASSERT_TRUE(check.SubclassDlgItem(IDC_T_CHECK, &dialog));
    check.SetNotify(kNotify, c.moment);
    check.SendMessage(WM_MOUSEMOVE, 0, Point(5, 5));
    PumpMessages();
    EXPECT_EQ(count, c.afterMove);
    // BST_CHECKED is 1, so the check state after the move equals the count: only the hover moment
    // has toggled the box by then.
    EXPECT_EQ(check.GetCheck(), c.afterMove);
    check.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
    PumpMessages();
    EXPECT_EQ(count, c.afterPress);
    check.SendMessage(WM_LBUTTONUP, 0, Point(5, 5));
    PumpMessages();
    EXPECT_EQ(count, c.afterRelease);
    // Whatever the moment, the box is checked once the release is done.
    EXPECT_EQ(check.GetCheck(), BST_CHECKED);
    dialog.DestroyWindow();
  }
}

TEST_F(SkinButtonTest, SpaceTogglesCheckBoxesAndChecksRadios) {
  CSkinButtonEx& check = Attach(m_check, IDC_T_CHECK);
  CSkinButtonEx& radio = Attach(m_radio2, IDC_T_RADIO2);
  // Space toggles a check box each time; pressed twice on a radio button it leaves it checked.
  check.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(check.GetCheck(), BST_CHECKED);
  check.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
  radio.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  radio.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(radio.GetCheck(), BST_CHECKED);
}

TEST_F(SkinButtonTest, SizeAndShapeFollowThePicture) {
  CSkinButtonEx& button = Attach(m_push, IDC_T_PUSH);
  const RECT before = button.GetClientRect();
  // Id 9999 is expected to be missing, so SetImage fails and the button keeps its size; with the
  // fifth argument TRUE a loaded picture sets the size.
  EXPECT_FALSE(button.SetImage(9999, "PNG", 4, TRUE, TRUE)) << "a missing picture";
  EXPECT_EQ(button.GetClientRect().right, before.right) << "keeps the size";
  ASSERT_TRUE(button.SetImage(IDB_START_GAME, "PNG", 4, TRUE, TRUE));
  const RECT client = button.GetClientRect();
  // 132x46 is one frame of the four-frame strip.
  EXPECT_EQ(client.right, 132);
  EXPECT_EQ(client.bottom, 46);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(button.m_hWnd, region), ERROR);
  // The clear rounded corner is left out of the window region while the middle and the last column
  // (131) are inside.
  EXPECT_FALSE(PtInRegion(region, 0, 0)) << "the rounded corner is clear";
  EXPECT_TRUE(PtInRegion(region, 66, 23));
  EXPECT_TRUE(PtInRegion(region, 131, 23));
  DeleteObject(region);
  CSkinButtonEx& tab = Attach(m_radio1, IDC_T_RADIO1);
  ASSERT_TRUE(tab.SetImages(IDB_TAB_NEWS, IDB_TAB_HOVER, IDB_TAB_CHECKED, 0, TRUE));
  // The tab takes the 76x84 size of its pictures.
  EXPECT_EQ(tab.GetClientRect().right, 76);
  EXPECT_EQ(tab.GetClientRect().bottom, 84);
}

TEST_F(SkinButtonTest, CaptionsFollowTheStateOrFallBackToTheWindowText) {
  CSkinButtonEx& button = Attach(m_push, IDC_T_PUSH);
  ASSERT_TRUE(button.SetImage(IDB_BUTTON, "PNG", 4, TRUE));
  // The template's caption colour, found within a tolerance of 48 while no text styles are set.
  constexpr std::uint32_t kInk = Rgb(0x1C, 0x25, 0x41);
  EXPECT_GT(DrawWindow(button.m_hWnd).CountNear(kInk, 48), 0) << "the window text while a list is empty";
  // One style per state, normal, hover, pressed and disabled, each drawn in its own colour so the
  // state in use can be told from the ink.
  button.SetTextStyles(Square(kRed), Square(kGreen), Square(kBlue), Square(kYellow));
  const DrawnPicture normal = DrawWindow(button.m_hWnd);
  EXPECT_GT(normal.Count(kRed), 0);
  EXPECT_EQ(normal.CountNear(kInk, 48), 0);
  button.SendMessage(WM_MOUSEMOVE, 0, Point(5, 5));
  EXPECT_GT(DrawWindow(button.m_hWnd).Count(kGreen), 0);
  button.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(5, 5));
  EXPECT_GT(DrawWindow(button.m_hWnd).Count(kBlue), 0);
  button.SendMessage(WM_LBUTTONUP, 0, Point(5, 5));
  button.EnableWindow(FALSE);
  const DrawnPicture disabled = DrawWindow(button.m_hWnd);
  EXPECT_GT(disabled.Count(kYellow), 0);
  EXPECT_EQ(disabled.Count(kRed), 0);
}

TEST_F(SkinButtonTest, FlashMessageDrawsAStripFrameOnlyWithTheExtraFrame) {
  CSkinButtonEx& button = Attach(m_push, IDC_T_PUSH);
  // The sixth argument TRUE keeps the last strip frame as an extra flash frame, leaving three
  // state frames, so disabled falls back to the first.
  ASSERT_TRUE(button.SetImage(IDB_BUTTON, "PNG", 4, TRUE, FALSE, TRUE));
  const std::uint32_t first = Opaque(PicturePixel(IDB_BUTTON, "PNG", 6, 13));
  const std::uint32_t last = Opaque(PicturePixel(IDB_BUTTON, "PNG", 240 + 6, 13));
  button.EnableWindow(FALSE);
  EXPECT_EQ(DrawWindow(button.m_hWnd).At(6, 13), first) << "three state frames: disabled has none";
  // WM_SKIN_FLASH_BUTTON with state 3 draws the fourth frame, whose probe lies at x = 240 + 6.
  EXPECT_EQ(DrawWindow(button.m_hWnd, WM_SKIN_FLASH_BUTTON, kFill, 3).At(6, 13), last) << "the extra frame";
  button.EnableWindow(TRUE);
  ASSERT_TRUE(button.SetImage(IDB_BUTTON, "PNG", 4, TRUE));
  // Without the extra frame the flash message draws nothing and the fill colour stays.
  EXPECT_EQ(DrawWindow(button.m_hWnd, WM_SKIN_FLASH_BUTTON, kFill, 3).At(6, 13), kFill) << "no extra frame: nothing";
}

}  // namespace
