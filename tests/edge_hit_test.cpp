// Sizing borders and the drag band of a skinned window.
#include "ui/skin/edge_hit.h"

#include <gtest/gtest.h>

namespace {

// On a 100 by 80 window each border is seven pixels deep (columns 0 to 6 and 93 to 99, rows 0 to 6
// and 73 to 79). A point in two bands is a corner, so (6,6) is top-left while (7,6) is top.
TEST(EdgeHit, SevenPixelBordersCornersFirst) {
  struct Case {
    int x, y;
    EdgeHit hit;
  };
  const Case cases[] = {
      {0, 0, kHitTopLeft},     {6, 6, kHitTopLeft},       {7, 6, kHitTop},           {6, 7, kHitLeft},
      {99, 0, kHitTopRight},   {93, 6, kHitTopRight},     {92, 6, kHitTop},          {0, 79, kHitBottomLeft},
      {6, 73, kHitBottomLeft}, {99, 79, kHitBottomRight}, {93, 73, kHitBottomRight}, {0, 40, kHitLeft},
      {99, 40, kHitRight},     {50, 0, kHitTop},          {50, 79, kHitBottom},      {50, 40, kHitNone},
      {7, 7, kHitNone},        {92, 72, kHitNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(SizingEdgeAt(c.x, c.y, 100, 80), c.hit);
  }
}

// With 119 as the second argument, 119 is still in the band and 120 is not; a second argument of 0
// refuses even 0.
TEST(EdgeHit, DragBandIncludesItsLastRow) {
  EXPECT_TRUE(InDragBand(0, 119));
  EXPECT_TRUE(InDragBand(119, 119));
  EXPECT_FALSE(InDragBand(120, 119));
  EXPECT_FALSE(InDragBand(0, 0)) << "no band, no dragging";
}

}  // namespace
