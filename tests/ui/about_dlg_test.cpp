// The About box from the tool's template: its size, texts, the home page link drawn blue and
// underlined in every state, the name white on the title band, and the close button ending it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/win32/about_dlg.h"
#include "base/site.h"
#include "res/resource.h"
#include "tavrix_version.h"
#include "tests/ui/doc_shot.h"
#include "tests/ui/gallery/screen_capture.h"
#include "tests/ui/test_windows.h"

namespace {

// Reads at most 255 bytes plus the terminator, so longer texts come back cut.
std::string Text(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

RECT OnScreen(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

// Counts pixels exactly equal to rgb, with no tolerance.
int CountOf(const ScreenPicture& picture, std::uint32_t rgb) {
  return static_cast<int>(std::count(picture.pixels.begin(), picture.pixels.end(), rgb));
}

class AboutDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(about.Create());
    about.ShowWindow(SW_SHOWNORMAL);
    SetForegroundWindow(about.m_hWnd);
    UpdateWindow(about.m_hWnd);
    // Runs messages for 300 ms so the skinned window is painted before the tests read or capture
    // it.
    PumpFor(300);
  }
  void TearDown() override {
    about.DestroyWindow();
    PumpMessages();
  }
  HWND Item(int id) const { return about.GetDlgItem(id); }

  CAboutDlg about;
};

TEST_F(AboutDlgTest, BuiltFromItsTemplateWithTheToolsTexts) {
  const RECT outer = about.GetWindowRect();
  EXPECT_EQ(outer.right - outer.left, 343);
  EXPECT_EQ(outer.bottom - outer.top, 212);
  EXPECT_EQ(about.GetWindowText(), "关于 Quorrel");
  EXPECT_EQ(about.GetStyle() & WS_CAPTION, 0) << "the skin draws the frame";
  EXPECT_EQ(Text(Item(IDC_ABOUT_NAME)), "飞车Tavrix");
  EXPECT_EQ(Text(Item(1038)), "飞车Tavrix");
  EXPECT_EQ(Text(Item(IDC_ABOUT_VERSION)), kAboutVersionText);
  EXPECT_EQ(Text(Item(1025)), std::string(kSiteUrl) + kHomePagePath);
  // Also pins the concatenated constants to one literal address.
  EXPECT_EQ(Text(Item(1025)), "http://www.tavrix.example/");
  // FromHandlePermanent finds the object attached to the control's window, and the cast checks
  // that it is a hyperlink object.
  EXPECT_NE(dynamic_cast<CHyperlink*>(CWnd::FromHandlePermanent(Item(1025))), nullptr);
  auto* close = dynamic_cast<CSkinButtonEx*>(CWnd::FromHandlePermanent(Item(IDOK)));
  ASSERT_NE(close, nullptr);
  const RECT button = close->GetRectInParent();
  EXPECT_EQ(button.right - button.left, 20) << "one frame of IDB_DIALOG_CLOSE";
  EXPECT_LE(button.bottom, 29) << "on the title band";
  EXPECT_GT(button.left, 343 / 2) << "at the right";
}

TEST_F(AboutDlgTest, HomePageLinkIsPureBlueAndUnderlinedInEveryStateWithTheHandCursor) {
  HWND link = Item(IDC_ABOUT_LINK);
  // Estimates the text width at 6 pixels per byte; an underline must show as a blue run longer
  // than half of that.
  const int textWidth = 6 * static_cast<int>(Text(link).size());
  const DrawnPicture normal = DrawWindow(link);
  EXPECT_GT(normal.Count(kBlue), 0);
  EXPECT_GT(normal.LongestRun(kBlue), textWidth / 2) << "underlined without the pointer";
  SendMessageA(link, WM_MOUSEMOVE, 0, Point(3, 3));
  const DrawnPicture hover = DrawWindow(link);
  EXPECT_GT(hover.LongestRun(kBlue), textWidth / 2) << "underlined under the pointer";
  EXPECT_EQ(hover.Count(kBlue), normal.Count(kBlue)) << "the same blue text";
  SendMessageA(link, WM_LBUTTONDOWN, MK_LBUTTON, Point(3, 3));
  const DrawnPicture pressed = DrawWindow(link);
  EXPECT_EQ(pressed.Count(kBlue), normal.Count(kBlue));
  // Dragging off the link before the release means the release happens outside it, so the page is
  // not opened.
  SendMessageA(link, WM_MOUSEMOVE, MK_LBUTTON, Point(-50, 3));
  SendMessageA(link, WM_LBUTTONUP, 0, Point(-50, 3));  // released off the link: nothing opens
  // WM_SETCURSOR with HTCLIENT asks the link to set the cursor itself, which must be the system
  // hand.
  SendMessageA(link, WM_SETCURSOR, reinterpret_cast<WPARAM>(link), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
}

TEST_F(AboutDlgTest, NameIsWhiteOnTheTitleBandAndTextsHaveNoBackground) {
  PumpFor(200);
  const ScreenPicture name = CaptureScreen(OnScreen(Item(IDC_ABOUT_NAME)));
  EXPECT_GT(CountOf(name, kWhite), 20) << "white letters";
  const RECT outer = about.GetWindowRect();
  const RECT place = OnScreen(Item(IDC_ABOUT_NAME));
  // The title band's pixel is read from the dialog picture at the static's top-right corner, taken
  // relative to the window, with the alpha byte masked off.
  const std::uint32_t band =
      PicturePixel(IDB_DIALOG, "PNG", place.right - 1 - outer.left, place.top - outer.top) & 0xFFFFFF;
  EXPECT_EQ(name.At(place.right - 1, place.top), band) << "the band shows through the static";
  const std::uint32_t face = GetSysColor(COLOR_BTNFACE);
  // The system face colour is repacked into the capture's Rgb form, so a text control that fills
  // its background with it would show up here.
  const std::uint32_t faceRgb = Rgb(GetRValue(face), GetGValue(face), GetBValue(face));
  for (int id : {IDC_ABOUT_NAME, IDC_ABOUT_VERSION, IDC_ABOUT_CREDITS, IDC_ABOUT_THANKS, IDC_ABOUT_LINK}) {
    EXPECT_EQ(CountOf(CaptureScreen(OnScreen(Item(id))), faceRgb), 0) << id;
  }
  SaveDocShot(about.GetWindowRect(), "about.png");
}

// Run modally as the main window runs it: Escape and Space are swallowed, the close button ends it.
TEST(AboutDlgModalTest, CloseButtonEndsIt) {
  // Timer callbacks are captureless lambdas turned into plain function pointers, so they reach the
  // dialog and the progress through statics.
  static CAboutDlg* running = nullptr;
  static int escapesSurvived = 0;
  CAboutDlg about;
  running = &about;
  // On the first tick Escape and Space are posted and the step becomes 1; a later tick finds the
  // dialog still visible, sets 2 and clicks the close button.
  const UINT_PTR driver = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) {
    if (running->m_hWnd == nullptr || !IsWindowVisible(running->m_hWnd)) return;
    if (escapesSurvived == 0) {
      PostMessageA(running->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
      PostMessageA(running->GetDlgItem(IDOK), WM_KEYDOWN, VK_SPACE, 0);
      escapesSurvived = 1;
      return;
    }
    escapesSurvived = 2;
    SendMessageA(running->GetDlgItem(IDOK), BM_CLICK, 0, 0);
  });
  // After 10 seconds the dialog is cancelled, so a failed driver cannot hang the test, and the
  // result is then not IDOK.
  const UINT_PTR safety = SetTimer(nullptr, 0, 10000, [](HWND, UINT, UINT_PTR, DWORD) {
    if (running->m_hWnd != nullptr) PostMessageA(running->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  });
  const INT_PTR result = about.DoModal();
  KillTimer(nullptr, driver);
  KillTimer(nullptr, safety);
  // Cleared after the timers are killed, because the callbacks dereference it.
  running = nullptr;
  EXPECT_EQ(escapesSurvived, 2) << "Escape and Space did not end it";
  EXPECT_EQ(result, IDOK);
}

}  // namespace
