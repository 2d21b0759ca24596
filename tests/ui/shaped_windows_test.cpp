// Windows shaped by a picture's opaque pixels, and the layered dialog base.
#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/skin/layered_dialog.h"
#include "ui/skin/skin_image.h"
#include "ui/skin/skin_messages.h"
#include "ui/skin/window_shape.h"

namespace {

// Counts each caption press instead of passing it on, so a drag never enters the system's modal
// move loop during the test.
class TestLayeredDialog : public CLayeredDialog {
 public:
  explicit TestLayeredDialog(UINT id = IDD_GALLERY_TIP) : CLayeredDialog(id) {}
  // Number of WM_NCLBUTTONDOWN messages with HTCAPTION swallowed so far; other non-client presses
  // still reach CLayeredDialog.
  int moves = 0;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NCLBUTTONDOWN && wParam == HTCAPTION) {
      ++moves;
      return 0;
    }
    return CLayeredDialog::WindowProc(message, wParam, lParam);
  }
};

// Every probe is inside the region exactly when the picture is opaque there.
void ExpectRegionFollowsAlpha(HRGN region, UINT picture, int width, int height) {
  // Counts the opaque probes so the check fails on a wholly clear picture, where an empty region
  // would match every probe.
  int inside = 0;
  // Samples every third pixel each way: a 160x47 picture gives 54 columns (0..159) and 16 rows
  // (0..45), 864 probes.
  for (int y = 0; y < height; y += 3) {
    for (int x = 0; x < width; x += 3) {
      // Only an alpha of exactly zero counts as clear; any other alpha must fall inside the
      // region.
      const bool opaque = (PicturePixel(picture, "PNG", x, y) >> 24) != 0;
      EXPECT_EQ(PtInRegion(region, x, y) != FALSE, opaque) << x << "," << y;
      inside += opaque ? 1 : 0;
    }
  }
  EXPECT_GT(inside, 0);
}

TEST(ShapedWindows, RegionFromAPictureFollowsItsOpaquePixels) {
  SkinPicture bubble = LoadSkinImage(IDB_TIP, "PNG");
  ASSERT_TRUE(bubble);
  HRGN region = RegionFromPicture(*bubble, Gdiplus::Rect(0, 0, 160, 47));
  ASSERT_NE(region, nullptr);
  ExpectRegionFollowsAlpha(region, IDB_TIP, 160, 47);
  DeleteObject(region);
  SkinPicture frame = LoadSkinImage(IDB_FRAME, "PNG");
  // A 3x4 part taken from (2,100) of the frame picture; the box checks expect the region in the
  // part's own coordinates, starting at 0,0.
  HRGN part = RegionFromPicture(*frame, Gdiplus::Rect(2, 100, 3, 4));
  RECT box{};
  GetRgnBox(part, &box);
  EXPECT_EQ(box.right, 3) << "the region starts at the part's corner";
  EXPECT_EQ(box.bottom, 4);
  DeleteObject(part);
}

TEST(ShapedWindows, DialogShapedByItsPicture) {
  TestLayeredDialog dialog;
  dialog.SetShapePicture(IDB_TIP, "PNG");
  // Only the top 10 rows act as a drag area until SetDragAnywhere is called.
  dialog.SetDragRect(RECT{0, 0, 160, 10});
  ASSERT_TRUE(dialog.Create());
  const RECT outer = dialog.GetWindowRect();
  EXPECT_EQ(outer.right - outer.left, 160);
  EXPECT_EQ(outer.bottom - outer.top, 47);
  EXPECT_EQ(dialog.GetStyle() & WS_CAPTION, 0);
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dialog.m_hWnd, region), ERROR);
  ExpectRegionFollowsAlpha(region, IDB_TIP, 160, 47);
  DeleteObject(region);
  // The erased background must carry the picture's colour, without its alpha byte, at a probe
  // inside the bubble.
  const DrawnPicture background = DrawWindow(dialog.m_hWnd, WM_ERASEBKGND);
  EXPECT_EQ(background.At(80, 20), PicturePixel(IDB_TIP, "PNG", 80, 20) & 0xFFFFFF);

  // The first press at y=30 lies below the 10-row drag rectangle and must not count; the second at
  // y=5 lies inside it and must become one caption press once messages are pumped.
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(80, 30));
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(80, 5));
  PumpMessages();
  EXPECT_EQ(dialog.moves, 1) << "dragged by its drag rectangle only";
  // From here a press anywhere in the dialog is expected to start a drag, so the same y=30 press
  // now counts.
  dialog.SetDragAnywhere(true);
  dialog.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Point(80, 30));
  PumpMessages();
  EXPECT_EQ(dialog.moves, 2);
  dialog.DestroyWindow();
}

TEST(ShapedWindows, LayeredDialogTakesItsRectangleAndEndsItsRedrawThread) {
  TestLayeredDialog dialog;
  dialog.Skin().AddFrameImage(IDB_TIP, "PNG", SkinMargins{-1, -1, 55, 20}, RECT{-1, -1, -1, -1}, true);
  // The rectangle is in screen coordinates and sets both place and size: 200x47 at (40,50).
  dialog.SetLayered(RECT{40, 50, 240, 97});
  ASSERT_TRUE(dialog.Create());
  EXPECT_NE(GetWindowLongPtrA(dialog.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  const RECT outer = dialog.GetWindowRect();
  EXPECT_EQ(outer.left, 40);
  EXPECT_EQ(outer.top, 50);
  EXPECT_EQ(outer.right, 240);
  EXPECT_EQ(outer.bottom, 97);
  dialog.ShowWindow(SW_SHOWNOACTIVATE);
  PumpMessages();
  // Right after the pump nothing is waiting to be painted; after 400 ms the dialog's redraw thread
  // is expected to have invalidated the window.
  EXPECT_FALSE(GetUpdateRect(dialog.m_hWnd, nullptr, FALSE));
  Sleep(400);
  EXPECT_TRUE(GetUpdateRect(dialog.m_hWnd, nullptr, FALSE)) << "the redraw thread asks for painting";
  dialog.DestroyWindow();
  // Destroying the window is expected to clear m_hWnd.
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST(ShapedWindows, LayeredPictureTakesItsChildrenAndTheFlashState) {
  TestLayeredDialog dialog(IDD_TEST_CONTROLS);
  dialog.SetLayered(RECT{40, 50, 340, 250});
  ASSERT_TRUE(dialog.Create());
  CWnd push;
  ASSERT_TRUE(push.SubclassDlgItem(IDC_T_PUSH, &dialog));
  int prints = 0;
  int flashes = 0;
  LPARAM flashState = -1;
  // Each WM_PRINTCLIENT the child gets during a layered update is counted.
  push.OnMessage(WM_PRINTCLIENT, [&](WPARAM, LPARAM) { return LRESULT{++prints}; });
  push.OnMessage(WM_SKIN_FLASH_BUTTON, [&](WPARAM dc, LPARAM state) {
    EXPECT_NE(dc, 0u);
    flashState = state;
    return LRESULT{++flashes};
  });
  // One update prints the visible child once and sends no flash message, since no flash button is
  // set yet.
  dialog.UpdateLayered();
  EXPECT_EQ(prints, 1);
  EXPECT_EQ(flashes, 0);
  // Setting the flash button sends WM_SKIN_FLASH_BUTTON with a nonzero DC and the given state,
  // without printing the child again.
  dialog.SetFlashButton(push.m_hWnd, 3);
  EXPECT_EQ(prints, 1);
  EXPECT_EQ(flashes, 1);
  EXPECT_EQ(flashState, 3);
  // A hidden child is skipped by the next update, so neither count moves.
  push.ShowWindow(SW_HIDE);
  dialog.UpdateLayered();
  EXPECT_EQ(flashes, 1) << "hidden children are left out";
  dialog.DestroyWindow();
}

}  // namespace
