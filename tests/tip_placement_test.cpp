// Placement of the hover tip bubble: above its control, point over the control's left part, width
// from the text's GBK bytes, kept on the work area.
#include "app/tip_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr TipRect kScreen{0, 0, 1024, 738};
constexpr int kHeight = 47;

TEST(TipWidthTest, SixPixelsPerByteTwelvePerChineseCharacterPlusForty) {
  struct Case {
    std::string text;
    int width;
  };
  const Case cases[] = {
      {"", 40},
      {"F4", 52},
      {"敬请期待!", 94},                // four characters and one byte
      {"打开游戏截图目录", 136},        // eight characters
      {"使用F4能够在游戏中截图", 172},  // ten characters and two bytes
  };
  for (const Case& c : cases) EXPECT_EQ(TipWidth(c.text.size()), c.width) << c.width;
}

TEST(PlaceTipTest, AboveTheControlWithThePointOverItsLeftPart) {
  struct Case {
    const char* what;
    TipRect control;
    std::size_t bytes;
    TipRect expected;
  };
  const Case cases[] = {
      // a wide control: the point reaches 13 pixels into it
      {"wide checkbox", {300, 600, 380, 616}, 9, {292, 553, 386, 600}},
      // a narrow one: the point at its middle
      {"small icon button", {200, 500, 210, 510}, 22, {184, 453, 356, 500}},
      {"icon of 26 pixels", {200, 500, 226, 526}, 16, {192, 453, 328, 500}},
      // at the left edge of the work area the bubble moves right
      {"left edge", {2, 400, 60, 420}, 16, {0, 353, 136, 400}},
      // at the right edge it moves left, its right edge on the work area's
      {"right edge", {1000, 400, 1020, 420}, 22, {852, 353, 1024, 400}},
      // at the top of the screen it cannot go above: it comes down to the work area's top
      {"top edge", {300, 20, 380, 40}, 9, {292, 0, 386, 47}},
  };
  for (const Case& c : cases) {
    const TipRect tip = PlaceTip(c.control, c.bytes, kHeight, kScreen);
    EXPECT_EQ(tip, c.expected) << c.what << ": " << tip.left << "," << tip.top << "," << tip.right << "," << tip.bottom;
    EXPECT_EQ(tip.right - tip.left, TipWidth(c.bytes)) << c.what;
    EXPECT_EQ(tip.bottom - tip.top, kHeight) << c.what;
  }
}

TEST(PlaceTipTest, PointLiesOverTheControlWhereverTheBubbleCanSitFreely) {
  const TipRect control{500, 400, 560, 420};
  const TipRect tip = PlaceTip(control, 22, kHeight, kScreen);
  const int point = tip.left + kTipPointX;
  EXPECT_GE(point, control.left);
  EXPECT_LT(point, (control.left + control.right) / 2) << "towards the left part";
  EXPECT_EQ(tip.bottom, control.top);
}

// On a monitor at 125, 150 and 200 %: the bubble as wide as the design's width scaled, its point
// the design's distances scaled, so it still reaches into the control's left part.
TEST(PlaceTipTest, OnAScaledMonitorWidthAndPointAreTheDesignsScaled) {
  for (const int dpi : {120, 144, 192}) {
    SCOPED_TRACE(dpi);
    const int height = ScaleEdge(kHeight, dpi);
    const TipRect control{500, 400, 500 + ScaleEdge(80, dpi), 400 + ScaleEdge(16, dpi)};
    const TipRect tip = PlaceTip(control, 9, height, kScreen, dpi);
    EXPECT_EQ(tip.right - tip.left, ScaleEdge(TipWidth(9), dpi));
    EXPECT_EQ(tip.left + ScaleEdge(kTipPointX, dpi), control.left + ScaleEdge(kTipPointInset, dpi));
    EXPECT_EQ(tip.bottom, control.top);
  }
}

TEST(PlaceTipTest, WorkAreaNotAtTheOrigin) {
  const TipRect work{-1280, 40, 0, 1024};  // a monitor left of the primary, a bar at the top
  EXPECT_EQ(PlaceTip({-1278, 50, -1200, 70}, 9, kHeight, work), (TipRect{-1280, 40, -1186, 87}));
}

}  // namespace
