// The design's geometry at 100, 125, 150, 175 and 200 %: edges, boxes, picture sets, the main
// frame's nine parts and font heights.
#include "ui/skin/scaled_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kScales[] = {96, 120, 144, 168, 192};

TEST(ScaledGeometry, EdgesRoundHalfAwayFromZero) {
  struct Case {
    int value;
    int expected[5];
  };
  const Case cases[] = {
      {0, {0, 0, 0, 0, 0}},
      {1, {1, 1, 2, 2, 2}},
      {3, {3, 4, 5, 5, 6}},
      {4, {4, 5, 6, 7, 8}},
      {117, {117, 146, 176, 205, 234}},
      {738, {738, 923, 1107, 1292, 1476}},
      {-1, {-1, -1, -2, -2, -2}},
      {-3, {-3, -4, -5, -5, -6}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(testing::Message() << c.value << " at " << kScales[i] << " DPI");
      EXPECT_EQ(ScaleEdge(c.value, kScales[i]), c.expected[i]);
    }
  }
}

// Every control of the main window that has a place of its own, at each scale.
TEST(ScaledGeometry, MainWindowPlacesAtEachScale) {
  struct Case {
    const char* name;
    SkinBox design;
    SkinBox expected[4];  // 125, 150, 175, 200 %
  };
  const Case cases[] = {
      {"window", {0, 0, 738, 488}, {{0, 0, 923, 610}, {0, 0, 1107, 732}, {0, 0, 1292, 854}, {0, 0, 1476, 976}}},
      {"minimise", {684, 5, 24, 20}, {{855, 6, 30, 25}, {1026, 8, 36, 30}, {1197, 9, 42, 35}, {1368, 10, 48, 40}}},
      {"first tab", {12, 32, 76, 84}, {{15, 40, 95, 105}, {18, 48, 114, 126}, {21, 56, 133, 147}, {24, 64, 152, 168}}},
      {"sixth tab",
       {412, 32, 76, 84},
       {{515, 40, 95, 105}, {618, 48, 114, 126}, {721, 56, 133, 147}, {824, 64, 152, 168}}},
      {"accelerator",
       {492, 32, 76, 84},
       {{615, 40, 95, 105}, {738, 48, 114, 126}, {861, 56, 133, 147}, {984, 64, 152, 168}}},
      {"page", {4, 120, 524, 300}, {{5, 150, 655, 375}, {6, 180, 786, 450}, {7, 210, 917, 525}, {8, 240, 1048, 600}}},
      {"side browser",
       {528, 120, 206, 300},
       {{660, 150, 258, 375}, {792, 180, 309, 450}, {924, 210, 361, 525}, {1056, 240, 412, 600}}},
      {"start game",
       {16, 431, 132, 46},
       {{20, 539, 165, 57}, {24, 647, 198, 69}, {28, 754, 231, 81}, {32, 862, 264, 92}}},
      {"screenshot",
       {160, 441, 26, 26},
       {{200, 551, 33, 33}, {240, 662, 39, 39}, {280, 772, 46, 45}, {320, 882, 52, 52}}},
      {"speed mode box",
       {488, 446, 72, 16},
       {{610, 558, 90, 20}, {732, 669, 108, 24}, {854, 781, 126, 28}, {976, 892, 144, 32}}},
      {"feedback link",
       {664, 447, 52, 16},
       {{830, 559, 65, 20}, {996, 671, 78, 24}, {1162, 782, 91, 28}, {1328, 894, 104, 32}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScaleBox(c.design, 96), c.design);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(kScales[i + 1]);
      EXPECT_EQ(ScaleBox(c.design, kScales[i + 1]), c.expected[i]);
    }
  }
}

// Boxes side by side at 96 DPI stay side by side, and each size is within a pixel of the scaled size.
TEST(ScaledGeometry, BoxesThatMeetKeepMeetingAndSizesFollowTheScale) {
  for (int dpi : kScales) {
    for (int x = 0; x < 40; ++x) {
      for (int width = 1; width < 40; ++width) {
        SCOPED_TRACE(testing::Message() << x << "+" << width << " at " << dpi);
        const SkinBox left = ScaleBox({x, x, width, width}, dpi);
        const SkinBox right = ScaleBox({x + width, x + width, 3, 3}, dpi);
        ASSERT_EQ(left.x + left.width, right.x);
        ASSERT_EQ(left.y + left.height, right.y);
        ASSERT_LT(std::abs(left.width * 96.0 - width * dpi), 96.0);
      }
    }
  }
}

TEST(ScaledGeometry, PictureSetIsTheNearestAtOrAbove) {
  const std::pair<int, int> cases[] = {{72, 96},   {96, 96},   {97, 144},  {120, 144},
                                       {144, 144}, {168, 192}, {192, 192}, {288, 192}};
  for (const auto& [dpi, set] : cases) {
    EXPECT_EQ(PictureSetDpi(dpi), set) << dpi;
  }
}

// At 96 DPI from the 1x pictures the frame is drawn exactly as before scaling existed.
TEST(ScaledGeometry, FrameAtTheDesignScaleIsTheUnscaledNinePart) {
  const SkinMargins margins{117, -1, -1, -1};
  const SkinBox window{0, 0, 738, 488};
  EXPECT_EQ(ScaledNinePartPatches(9, 186, margins, 96, window, 96), NinePartPatches(9, 186, margins, window));
}

// The main frame at each scale from its picture set: it covers the window exactly once, its header
// band keeps the scaled header height, its footer starts where the pages end and its side borders
// meet the page and the side browser.
TEST(ScaledGeometry, FrameCoversTheScaledWindowAndMeetsThePages) {
  const SkinBox window{0, 0, 738, 488};
  for (int dpi : kScales) {
    SCOPED_TRACE(dpi);
    const int set = PictureSetDpi(dpi);
    const SkinBox picture = ScaleBox({0, 0, 9, 186}, set);
    const SkinBox scaled = ScaleBox(window, dpi);
    const auto patches = ScaledNinePartPatches(9, 186, {117, -1, -1, -1}, set, window, dpi);
    ASSERT_EQ(patches.size(), 9u);
    std::vector<int> covered(static_cast<std::size_t>(scaled.width) * scaled.height, 0);
    for (const SkinPatch& p : patches) {
      EXPECT_GE(p.source.x, 0);
      EXPECT_GE(p.source.y, 0);
      EXPECT_LE(p.source.x + p.source.width, picture.width);
      EXPECT_LE(p.source.y + p.source.height, picture.height);
      for (int y = p.target.y; y < p.target.y + p.target.height; ++y) {
        for (int x = p.target.x; x < p.target.x + p.target.width; ++x) {
          ++covered[static_cast<std::size_t>(y) * scaled.width + x];
        }
      }
    }
    EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()));
    const SkinBox page = ScaleBox({4, 120, 524, 300}, dpi);
    const SkinBox side = ScaleBox({528, 120, 206, 300}, dpi);
    EXPECT_EQ(patches[0].target.height, ScaleEdge(117, dpi));
    EXPECT_EQ(patches[6].target.y, page.y + page.height);
    EXPECT_EQ(patches[0].target.width, page.x);
    EXPECT_EQ(patches[2].target.x, side.x + side.width);
    EXPECT_EQ(patches[0].source.height, ScaleEdge(117, set));
  }
}

// 125 % from the 1.5x set: the picture's border is 1.5x the design's, the drawn one 1.25x.
TEST(ScaledGeometry, BorderBetweenSetsTakesThePictureSetsThickness) {
  const auto patches = ScaledNinePartPatches(9, 186, {117, -1, -1, -1}, 144, {0, 0, 738, 488}, 120);
  ASSERT_EQ(patches.size(), 9u);
  EXPECT_EQ(patches[0], (SkinPatch{{0, 0, 6, 176}, {0, 0, 5, 146}}));
  EXPECT_EQ(patches[4], (SkinPatch{{6, 176, 2, 1}, {5, 146, 913, 379}}));
  EXPECT_EQ(patches[8], (SkinPatch{{8, 177, 6, 102}, {918, 525, 5, 85}}));
}

TEST(ScaledGeometry, FontHeightsOfTheDesignsPoints) {
  const int nine[] = {-12, -15, -18, -21, -24};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(FontHeightAt(9, kScales[i]), nine[i]) << kScales[i];
  EXPECT_EQ(FontHeightAt(11, 120), -18);  // 18.33
  EXPECT_EQ(FontHeightAt(7, 120), -12);   // 11.67
}

}  // namespace
