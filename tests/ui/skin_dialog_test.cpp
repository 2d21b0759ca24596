// The skinned dialog: no caption or frame, the off-screen background, the drag band, sizing
// borders, maximising, rounded corners, tracking sizes, swallowed keys and F1.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "res/resource.h"
#include "tests/temp_dir.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/gif_static.h"
#include "ui/skin/hyperlink.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

namespace {

// Records the presses the dialog hands to the system instead of starting its move or size loop.
class TestSkinDialog : public CSkinDialog {
 public:
  explicit TestSkinDialog(UINT id) : CSkinDialog(id) {}
  // Each non-client press's hit code and screen point, in order of arrival.
  std::vector<std::pair<WPARAM, LPARAM>> ncPresses;

 protected:
  // Swallowing the press keeps the system's modal move or size loop from blocking the test.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCLBUTTONDOWN) {
      ncPresses.emplace_back(wParam, lParam);
      return 0;
    }
    return CSkinDialog::WindowProc(message, wParam, lParam);
  }
};

class SkinDialogTest : public testing::Test {
 protected:
  // Both fixture dialogs are destroyed whether or not the test opened them; the pump clears what
  // the destruction posted.
  void TearDown() override {
    dialog.DestroyWindow();
    sizable.DestroyWindow();
    PumpMessages();
  }
  // Creates the dialog, then sets its outer size at (100,100) without activating it.
  void Open(TestSkinDialog& d, int width, int height) {
    ASSERT_TRUE(d.Create());
    d.SetWindowPos(nullptr, 100, 100, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Hides the controls of the template, which would otherwise cover parts of the background.
  static void HideControls(TestSkinDialog& d) {
    for (int id :
         {IDC_T_PUSH, IDC_T_CHECK, IDC_T_RADIO1, IDC_T_RADIO2, IDC_T_RADIO3, IDC_T_AFTER, IDC_T_STATIC, IDC_T_LINK}) {
      ::ShowWindow(d.GetDlgItem(id), SW_HIDE);
    }
  }
  // Recorded presses carry screen coordinates, so a client point is converted the same way for
  // comparison.
  static LPARAM ScreenPoint(HWND window, int x, int y) {
    POINT point{x, y};
    ClientToScreen(window, &point);
    return MAKELPARAM(point.x, point.y);
  }

  TestSkinDialog dialog{IDD_TEST_CONTROLS};
  TestSkinDialog sizable{IDD_TEST_SIZABLE};
};

// The window has no caption, its client area is the whole window, WM_NCACTIVATE is answered TRUE
// and WM_HELP, as F1 sends it, is answered TRUE.
TEST_F(SkinDialogTest, NoCaptionNoFrameAndF1Answered) {
  Open(sizable, 300, 200);
  EXPECT_EQ(sizable.GetStyle() & WS_CAPTION, 0);
  const RECT client = sizable.GetClientRect();
  const RECT outer = sizable.GetWindowRect();
  EXPECT_EQ(client.right, outer.right - outer.left) << "the whole window is client area";
  EXPECT_EQ(client.bottom, outer.bottom - outer.top);
  EXPECT_EQ(sizable.SendMessage(WM_NCACTIVATE, FALSE), TRUE);
  HELPINFO help{sizeof help, HELPINFO_WINDOW, 0, nullptr, 0, {0, 0}};
  EXPECT_EQ(sizable.SendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&help)), TRUE);
}

TEST_F(SkinDialogTest, BackgroundIsTheSkinLeavingImageButtonsOut) {
  dialog.SetBackColor(RGB(1, 2, 3));
  dialog.Skin().AddFrameImage(IDB_FRAME, "PNG", SkinMargins{117, -1, -1, -1}, RECT{-1, -1, -1, -1}, true);
  dialog.Skin().AddRoundRect(0xFF0000FF, 0xFF00FF00, 0, RECT{150, 140, 170, 150});
  Open(dialog, 300, 200);
  CSkinButtonEx button;
  ASSERT_TRUE(button.SubclassDlgItem(IDC_T_PUSH, &dialog));
  button.SetWindowPos(nullptr, 200, 150, 40, 20, SWP_NOZORDER);
  // The background is drawn over kFill, so any place the dialog leaves unpainted keeps kFill.
  const DrawnPicture background = DrawWindow(dialog.m_hWnd, WM_ERASEBKGND, kFill);
  struct Probe {
    const char* name;
    int x, y;
    int pictureX, pictureY;
  };
  // Each probe pairs a window point with the frame picture point expected there: the top 117 rows
  // map one to one, rows below map to rows nearer the picture's bottom, and the bottom-right
  // corner keeps its distance from the edges.
  const Probe probes[] = {{"header", 50, 50, 4, 50},
                          {"left border", 1, 60, 1, 60},
                          {"middle", 150, 124, 4, 117},
                          {"footer", 60, 190, 4, 176},
                          {"bottom-right corner", 298, 198, 7, 184}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(background.At(p.x, p.y), PicturePixel(IDB_FRAME, "PNG", p.pictureX, p.pictureY) & 0xFFFFFF);
  }
  // The rounded rectangle is drawn after the frame, so its fill covers it.
  EXPECT_EQ(background.At(155, 145), Rgb(0, 255, 0)) << "the rounded rectangle over the frame";
  EXPECT_EQ(background.At(220, 160), kFill) << "the image button paints itself";
}

// A frame composed on another thread before the window exists is the very picture its first paint
// would compose; one of another size, or of a skin changed since, is never shown.
TEST_F(SkinDialogTest, APreparedFirstFrameIsTheSkinAtItsSizeAndNeverAStaleOne) {
  // Reference and prepared dialogs get the same skin so any pixel difference comes from the
  // prepared frame.
  const auto setUpSkin = [](TestSkinDialog& d) {
    d.SetBackColor(RGB(1, 2, 3));
    d.Skin().AddFrameImage(IDB_FRAME, "PNG", SkinMargins{117, -1, -1, -1}, RECT{-1, -1, -1, -1}, true);
    d.SetTitleText("QQ飞车 Tavrix", 20, 8, true);
  };
  // Opens, hides the template controls, shows and paints at once, then takes the picture from the
  // screen.
  const auto firstPaint = [this](TestSkinDialog& d) {
    Open(d, 300, 200);
    HideControls(d);
    d.ShowWindow(SW_SHOWNOACTIVATE);
    ::UpdateWindow(d.m_hWnd);
    return ShownPicture(d.m_hWnd);
  };
  // The reference dialog has its skin complete and no prepared frame.
  TestSkinDialog plain{IDD_TEST_CONTROLS};
  setUpSkin(plain);
  plain.Skin().AddRoundRect(0xFF0000FF, 0xFF00FF00, 0, RECT{150, 140, 170, 150});
  const DrawnPicture expected = firstPaint(plain);
  plain.DestroyWindow();
  // More than 20 black pixels show that the caption text was drawn.
  ASSERT_GT(expected.Count(Rgb(0, 0, 0)), 20) << "the caption is drawn";
  ASSERT_EQ(expected.At(155, 145), Rgb(0, 255, 0));

  struct Case {
    const char* name;
    SIZE prepared;
    bool rectAfterPreparing;
  };
  // A frame prepared at the right size must be used unchanged; one of another size or taken before
  // the round rectangle was added must not be shown.
  const Case cases[] = {{"prepared at the window's size", {300, 200}, false},
                        {"prepared at another size", {280, 190}, false},
                        {"skin changed after preparing", {300, 200}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSkinDialog prepared{IDD_TEST_CONTROLS};
    setUpSkin(prepared);
    // The round rectangle is added before or after PrepareFirstFrame, so the last case changes the
    // skin once the frame exists.
    if (!c.rectAfterPreparing) prepared.Skin().AddRoundRect(0xFF0000FF, 0xFF00FF00, 0, RECT{150, 140, 170, 150});
    prepared.PrepareFirstFrame(c.prepared.cx, c.prepared.cy);
    if (c.rectAfterPreparing) prepared.Skin().AddRoundRect(0xFF0000FF, 0xFF00FF00, 0, RECT{150, 140, 170, 150});
    const DrawnPicture drawn = firstPaint(prepared);
    prepared.DestroyWindow();
    int differing = 0;
    // Compares colour only, ignoring alpha; both pictures are of the same 300x200 window.
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i)
      differing += (drawn.pixels[i] & 0xFFFFFF) != (expected.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
  }
  // Lets the destroyed dialogs' posted messages run before the fixture tears down.
  PumpMessages();
}

// Counts the paints the button receives from the system.
class CountedButton : public CSkinButtonEx {
 public:
  int paints = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counted before the base class paints.
    if (message == WM_PAINT) ++paints;
    return CSkinButtonEx::WindowProc(message, wParam, lParam);
  }
};

// A prepared first frame carries the image buttons, drawn as they draw themselves, so that it comes
// to the screen in one piece; they then have nothing left to paint. A dialog that clips its
// children cannot draw them, and they paint themselves.
TEST_F(SkinDialogTest, APreparedFirstFrameCarriesItsButtonsAsTheyDrawThemselves) {
  struct Shown {
    DrawnPicture picture;
    int buttonPaints;
  };
  // Builds a skinned dialog, optionally prepares its frame and clips its children, and shows an
  // image button; paints are reset after the button is shown so only those from the dialog's first
  // show count.
  const auto firstPaint = [this](bool prepare, bool clipChildren) {
    TestSkinDialog d{IDD_TEST_CONTROLS};
    d.SetBackColor(RGB(1, 2, 3));
    d.Skin().AddFrameImage(IDB_FRAME, "PNG", SkinMargins{117, -1, -1, -1}, RECT{-1, -1, -1, -1}, true);
    if (prepare) d.PrepareFirstFrame(300, 200);
    Open(d, 300, 200);
    HideControls(d);
    if (clipChildren) d.ModifyStyle(0, WS_CLIPCHILDREN);
    CountedButton button;
    button.SubclassDlgItem(IDC_T_PUSH, &d);
    button.SetImage(IDB_START_GAME, "PNG", 4, TRUE, TRUE);
    // The button sits at (20,130), so its picture pixel (20,20) shows at dialog point (40,150).
    button.SetWindowPos(nullptr, 20, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    button.ShowWindow(SW_SHOWNA);
    button.paints = 0;
    d.ShowWindow(SW_SHOWNOACTIVATE);
    ::UpdateWindow(d.m_hWnd);
    Shown shown{ShownPicture(d.m_hWnd), button.paints};
    d.DestroyWindow();
    PumpMessages();
    return shown;
  };
  const Shown painted = firstPaint(false, false);
  // Without a prepared frame the button paints itself once.
  ASSERT_EQ(painted.buttonPaints, 1);
  const std::uint32_t buttonPixel = PicturePixel(IDB_START_GAME, "PNG", 20, 20);
  ASSERT_EQ(buttonPixel >> 24, 0xFFu);
  ASSERT_EQ(painted.picture.At(40, 150), buttonPixel & 0xFFFFFF) << "the button is on the screen";

  struct Case {
    const char* name;
    bool clipChildren;
    int buttonPaints;
  };
  // A prepared frame draws the button, which then gets no paint; with WS_CLIPCHILDREN it paints
  // itself once, and in both cases the screen must match the painted picture.
  const Case cases[] = {{"prepared frame", false, 0}, {"prepared frame, children clipped", true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Shown shown = firstPaint(true, c.clipChildren);
    EXPECT_EQ(shown.buttonPaints, c.buttonPaints);
    int differing = 0;
    for (std::size_t i = 0; i < shown.picture.pixels.size(); ++i)
      differing += (shown.picture.pixels[i] & 0xFFFFFF) != (painted.picture.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(SkinDialogTest, BackgroundLeavesOutEveryOpaqueChildAndPaintsUnderTransparentOnes) {
  dialog.SetBackColor(RGB(1, 2, 3));
  Open(dialog, 300, 200);
  // Makes a 40x20 child of the dialog of the given class and style.
  const auto child = [this](const char* type, DWORD style, int x, int y) {
    return CreateWindowExA(0, type, "", WS_CHILD | style, x, y, 40, 20, dialog.m_hWnd, nullptr, nullptr, nullptr);
  };
  CGifStatic picture;
  // A GIF control showing a picture loaded from resources, expected to be left out like any opaque
  // child.
  ASSERT_TRUE(picture.SubclassWindow(child("STATIC", WS_VISIBLE | SS_LEFT, 110, 60)));
  ASSERT_TRUE(picture.LoadFromResource(IDG_USER, "GIFTYPE"));
  struct Case {
    const char* name;
    HWND window;
    bool leftOut;
  };
  // Visible edit controls, panels, push buttons and push-like check boxes are left out; hidden
  // windows, check boxes, radio buttons, group boxes and plain statics get the background painted
  // under them.
  const Case cases[] = {
      {"edit control", child("EDIT", WS_VISIBLE, 10, 10), true},
      {"hidden edit control", child("EDIT", 0, 60, 10), false},
      {"child panel", child("#32770", WS_VISIBLE, 110, 10), true},
      {"push button", child("BUTTON", WS_VISIBLE | BS_PUSHBUTTON, 160, 10), true},
      {"push-like check box", child("BUTTON", WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, 210, 10), true},
      {"check box", child("BUTTON", WS_VISIBLE | BS_AUTOCHECKBOX, 10, 150), false},
      {"radio button", child("BUTTON", WS_VISIBLE | BS_AUTORADIOBUTTON, 60, 150), false},
      {"group box", child("BUTTON", WS_VISIBLE | BS_GROUPBOX, 110, 150), false},
      {"static text", child("STATIC", WS_VISIBLE | SS_LEFT, 160, 150), false},
      {"GIF control showing a picture", picture.m_hWnd, true},
  };
  // The template controls are hidden so none of them overlaps a probe.
  HideControls(dialog);
  const DrawnPicture background = DrawWindow(dialog.m_hWnd, WM_ERASEBKGND, kFill);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.window, nullptr);
    RECT place{};
    GetWindowRect(c.window, &place);
    // A null source window maps screen coordinates to the dialog's client coordinates.
    MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
    // Probes the child's centre: the edit control at (10,10), 40x20, is probed at (30,20).
    const std::uint32_t middle = background.At((place.left + place.right) / 2, (place.top + place.bottom) / 2);
    EXPECT_EQ(middle, c.leftOut ? kFill : Rgb(1, 2, 3));
  }
}

TEST_F(SkinDialogTest, BackgroundKeepsTheClipRegionOfItsDeviceContext) {
  dialog.SetBackColor(RGB(1, 2, 3));
  Open(dialog, 200, 100);
  HideControls(dialog);
  // A 200x100 off-screen bitmap filled black, so any painting outside the clip shows.
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 100);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const RECT all{0, 0, 200, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  // Erasing must paint only inside this 10..50 by 10..40 clip and leave the same region selected
  // afterwards.
  HRGN clip = CreateRectRgn(10, 10, 50, 40);
  SelectClipRgn(dc, clip);
  dialog.SendMessage(WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc));
  HRGN after = CreateRectRgn(0, 0, 0, 0);
  // GetClipRgn returns 1 when the DC has a clip region and copies it.
  EXPECT_EQ(GetClipRgn(dc, after), 1);
  EXPECT_TRUE(EqualRgn(after, clip)) << "the caller's clip region survives";
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 100, 80), RGB(0, 0, 0)) << "nothing painted outside the caller's clip region";
  DeleteObject(after);
  DeleteObject(clip);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// A pixel that one picture covers and the other leaves clear.
POINT CoveredOnlyByFirst(UINT first, UINT second, int width, int height) {
  // Scans row by row for the first pixel opaque in the first picture and clear in the second;
  // (-1,-1) when there is none.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((PicturePixel(first, "PNG", x, y) >> 24) == 0xFF && (PicturePixel(second, "PNG", x, y) >> 24) == 0) {
        return POINT{x, y};
      }
    }
  }
  return POINT{-1, -1};
}

std::string ResourceFileBytes(UINT id, const char* type) {
  // Reads the raw bytes of a resource from the module AfxGetResourceHandle names.
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  return std::string(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                     SizeofResource(module, resource));
}

TEST_F(SkinDialogTest, PicturesFromResourcesAndFilesRotatedOrReplaced) {
  TempDir dir;
  // The picture is written to a temporary file so the file-loading path draws it.
  WriteBytes(dir.File("f4.png"), ResourceFileBytes(IDB_F4_HINT, "PNG"));
  dialog.Skin().AddImageFile(dir.File("f4.png"), 10, 10);
  // A missing file draws nothing, so its place keeps the white default background.
  dialog.Skin().AddImageFile(dir.File("missing.png"), 40, 10);
  // Turned half round, the probe (6,16) moves to the mirrored place, drawn at (89,19).
  dialog.Skin().AddImage(IDB_F4_HINT, "PNG", 70, 10, Gdiplus::Rotate180FlipNone);
  dialog.Skin().AddImage(IDB_TAB_NEWS, "PNG", 100, 10);
  // A second picture at the same position replaces the first, so a spot only the first covers
  // stays white.
  dialog.Skin().AddImage(IDB_TAB_BONUS, "PNG", 100, 10);
  Open(dialog, 300, 120);
  HideControls(dialog);
  const DrawnPicture background = DrawWindow(dialog.m_hWnd, WM_ERASEBKGND);
  const std::uint32_t f4 = PicturePixel(IDB_F4_HINT, "PNG", 6, 16) & 0xFFFFFF;
  EXPECT_EQ(background.At(10 + 6, 10 + 16), f4) << "from the file";
  EXPECT_EQ(background.At(40 + 6, 10 + 16), Rgb(255, 255, 255)) << "no file, no picture";
  EXPECT_EQ(background.At(70 + 25 - 6, 10 + 25 - 16), f4) << "turned half round";
  const POINT probe = CoveredOnlyByFirst(IDB_TAB_NEWS, IDB_TAB_BONUS, 76, 84);
  ASSERT_GE(probe.x, 0);
  EXPECT_EQ(background.At(100 + probe.x, 10 + probe.y), Rgb(255, 255, 255)) << "the second picture replaced the first";
}

TEST_F(SkinDialogTest, TextAtTheSamePositionTwiceShowsOnlyTheSecond) {
  SkinTextItem text;
  text.text = "■■■";
  text.fontSize = 14;
  text.layout = {10, 10, 100, 30};
  text.color = 0xFFFF0000;
  // Adding a second text with the same layout replaces the first, so no red ink is drawn.
  dialog.Skin().AddText(text);
  text.color = 0xFF0000FF;
  dialog.Skin().AddText(text);
  Open(dialog, 200, 100);
  HideControls(dialog);
  const DrawnPicture background = DrawWindow(dialog.m_hWnd, WM_ERASEBKGND);
  EXPECT_EQ(background.Count(Rgb(255, 0, 0)), 0);
  EXPECT_GT(background.Count(Rgb(0, 0, 255)), 0);
  // Without SetBackColor the background is white.
  EXPECT_EQ(background.At(150, 80), Rgb(255, 255, 255)) << "the default background colour";
}

TEST_F(SkinDialogTest, DragBandMovesTheWindowFromItsTopRowsOnly) {
  // The test expects row 119 inside the drag band and row 120 outside it.
  dialog.SetDragHeight(119);
  Open(dialog, 300, 200);
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(50, 120));
  PumpMessages();
  EXPECT_TRUE(dialog.ncPresses.empty());
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(50, 119));
  PumpMessages();
  ASSERT_EQ(dialog.ncPresses.size(), 1u);
  // A press in the band is handed to the system as HTCAPTION at the press's screen point.
  EXPECT_EQ(dialog.ncPresses[0].first, static_cast<WPARAM>(HTCAPTION));
  EXPECT_EQ(dialog.ncPresses[0].second, ScreenPoint(dialog.m_hWnd, 50, 119));
}

TEST_F(SkinDialogTest, SizingBordersOnlyWithASizingFrame) {
  Open(sizable, 300, 200);
  Open(dialog, 300, 200);
  struct Case {
    int x, y;
    WPARAM hit;
  };
  // Points within a few pixels of an edge or corner of the 300x200 sizable dialog map to that
  // sizing hit code.
  const Case cases[] = {{2, 2, HTTOPLEFT}, {297, 100, HTRIGHT}, {150, 199, HTBOTTOM}, {0, 199, HTBOTTOMLEFT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hit);
    sizable.ncPresses.clear();
    sizable.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(c.x, c.y));
    ASSERT_EQ(sizable.ncPresses.size(), 1u);
    EXPECT_EQ(sizable.ncPresses[0].first, c.hit);
    EXPECT_EQ(sizable.ncPresses[0].second, ScreenPoint(sizable.m_hWnd, c.x, c.y));
  }
  sizable.ncPresses.clear();
  // A press in the sizable dialog's middle and one near the corner of the dialog without a sizing
  // frame both stay in the client area.
  sizable.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(150, 100));
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(2, 2));
  PumpMessages();
  EXPECT_TRUE(sizable.ncPresses.empty());
  EXPECT_TRUE(dialog.ncPresses.empty()) << "no sizing frame, no band";
}

TEST_F(SkinDialogTest, DoubleClickInTheBandMaximisesAndRestores) {
  sizable.SetDragHeight(30);
  Open(sizable, 300, 200);
  Open(dialog, 300, 200);
  // A double click outside the 30-row band does nothing; inside it, each double click toggles
  // maximised.
  sizable.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 100));
  EXPECT_FALSE(IsZoomed(sizable.m_hWnd));
  sizable.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 10));
  EXPECT_TRUE(IsZoomed(sizable.m_hWnd));
  sizable.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 10));
  EXPECT_FALSE(IsZoomed(sizable.m_hWnd));
  dialog.SetDragHeight(30);
  // The dialog without a maximise box ignores a double click in its band.
  dialog.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, Point(100, 10));
  EXPECT_FALSE(IsZoomed(dialog.m_hWnd)) << "no maximise box";
}

TEST_F(SkinDialogTest, CornersAreCutRoundAtEverySize) {
  // The first value rounds the top-left corner and the last the bottom-right; the zeros leave the
  // other two corners square.
  dialog.SetCornerDiameters(12, 0, 0, 20);
  Open(dialog, 300, 200);
  // Checked at two sizes so the region is expected to be rebuilt after each resize.
  for (const SIZE size : {SIZE{300, 200}, SIZE{250, 180}}) {
    SCOPED_TRACE(size.cx);
    dialog.SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(dialog.m_hWnd, region), ERROR);
    // Last column and row of the window.
    const int r = size.cx - 1;
    const int b = size.cy - 1;
    EXPECT_FALSE(PtInRegion(region, 0, 0));
    EXPECT_TRUE(PtInRegion(region, 6, 6));
    EXPECT_TRUE(PtInRegion(region, 6, 0)) << "the rounding reaches the edge";
    EXPECT_TRUE(PtInRegion(region, r, 0)) << "square corner";
    EXPECT_TRUE(PtInRegion(region, 0, b)) << "square corner";
    EXPECT_FALSE(PtInRegion(region, r, b));
    EXPECT_FALSE(PtInRegion(region, r - 1, b - 1));
    EXPECT_TRUE(PtInRegion(region, r - 10, b - 10));
    EXPECT_TRUE(PtInRegion(region, r - 10, b));
    DeleteObject(region);
  }
}

TEST_F(SkinDialogTest, TrackingSizes) {
  dialog.SetMinTrackSize(300, 200);
  Open(dialog, 300, 200);
  MINMAXINFO info{};
  dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 300);
  EXPECT_EQ(info.ptMinTrackSize.y, 200);
  // The maximised size is expected to be the full-screen size plus one frame width, and the
  // caption height added to the height.
  EXPECT_EQ(info.ptMaxSize.x, GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXFULLSCREEN));
  EXPECT_EQ(info.ptMaxSize.y,
            GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYFULLSCREEN) + GetSystemMetrics(SM_CYCAPTION));
  // With one value zero no minimum is applied; both values must be nonzero.
  dialog.SetMinTrackSize(0, 200);
  MINMAXINFO unset{};
  dialog.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&unset));
  EXPECT_NE(unset.ptMinTrackSize.y, 200) << "both values must be set";
}

LONG FontHeight(HFONT font) {
  LOGFONTA logFont{};
  GetObjectA(font, sizeof logFont, &logFont);
  // A negative LOGFONT height gives the character height, so doubling the DPI is expected to
  // double it.
  return logFont.lfHeight;
}

LONG FontHeightOf(HWND window) { return FontHeight(reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0))); }

// Rows of the picture holding the colour: the height of the text's ink.
int InkRows(const DrawnPicture& picture, std::uint32_t rgb) {
  int rows = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y) != rgb) continue;
      ++rows;
      break;
    }
  }
  return rows;
}

TEST_F(SkinDialogTest, ANewDpiGivesItsTextsAndLinksTheDialogsFontAtThatDpi) {
  Open(dialog, 300, 200);
  CHyperlink link;
  ASSERT_TRUE(link.SubclassDlgItem(IDC_T_LINK, &dialog));
  // Red in every state, so the link's ink can be counted whatever its state.
  link.SetColors(RGB(255, 0, 0), RGB(255, 0, 0), RGB(255, 0, 0));
  // Made large enough that text at twice the size still fits.
  link.SetWindowPos(nullptr, 0, 0, 200, 80, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  const HWND text = dialog.GetDlgItem(IDC_T_STATIC);
  const HFONT templateFont = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT));
  const LONG height = FontHeight(templateFont);
  const int inkRows = InkRows(DrawWindow(link.m_hWnd), kRed);
  ASSERT_LT(height, 0);
  ASSERT_GT(inkRows, 4);

  // Both DPI halves of wParam are doubled, with a suggested window rectangle in lParam.
  const int doubled = 2 * dialog.Dpi();
  RECT suggested{100, 100, 700, 500};
  dialog.SendMessage(WM_DPICHANGED, MAKEWPARAM(doubled, doubled), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(FontHeightOf(text), 2 * height);
  EXPECT_EQ(FontHeightOf(link.m_hWnd), 2 * height);
  EXPECT_EQ(FontHeightOf(dialog.m_hWnd), 2 * height) << "controls made from now on take it too";
  // The doubled font is expected to give more than one and a half times the rows of ink.
  EXPECT_GT(InkRows(DrawWindow(link.m_hWnd), kRed), inkRows * 3 / 2) << "the link draws with it";

  suggested = {100, 100, 400, 300};
  const int back = dialog.Dpi() / 2;
  // Going back to the original DPI is expected to restore the template font itself and the link's
  // original ink height.
  dialog.SendMessage(WM_DPICHANGED, MAKEWPARAM(back, back), reinterpret_cast<LPARAM>(&suggested));
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)), templateFont);
  EXPECT_EQ(InkRows(DrawWindow(link.m_hWnd), kRed), inkRows);
}

TEST_F(SkinDialogTest, SwallowedKeysNeverReachTheDialogOrItsControls) {
  Open(dialog, 300, 200);
  HWND control = dialog.GetDlgItem(IDC_T_PUSH);
  // Runs a message aimed at a control through the dialog's pre-translate walk; a nonzero result
  // means the message was dropped.
  const auto dropped = [&](UINT message, WPARAM key) {
    MSG msg{control, message, key, 0, 0, {}};
    return CWnd::WalkPreTranslateTree(dialog.m_hWnd, &msg) != FALSE;
  };
  // By default only the key-down of space and escape is dropped; key-up and WM_CHAR pass.
  EXPECT_TRUE(dropped(WM_KEYDOWN, VK_SPACE));
  EXPECT_TRUE(dropped(WM_KEYDOWN, VK_ESCAPE));
  EXPECT_FALSE(dropped(WM_KEYDOWN, VK_RETURN));
  EXPECT_FALSE(dropped(WM_KEYDOWN, 'A'));
  EXPECT_FALSE(dropped(WM_KEYUP, VK_SPACE));
  EXPECT_FALSE(dropped(WM_CHAR, VK_ESCAPE));
  // With these arguments space and escape pass and return is dropped.
  dialog.SetSwallowKeys(false, false, true);
  EXPECT_FALSE(dropped(WM_KEYDOWN, VK_SPACE));
  EXPECT_FALSE(dropped(WM_KEYDOWN, VK_ESCAPE));
  EXPECT_TRUE(dropped(WM_KEYDOWN, VK_RETURN));
}

}  // namespace
