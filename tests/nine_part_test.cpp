// Nine-part stretch: the margin rules and the pieces that cover a target.
#include "ui/skin/nine_part.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(NinePart, MarginRules) {
  struct Case {
    const char* name;
    SkinMargins given;
    int width;
    int height;
    SkinMargins expected;
  };
  // When one side of a pair is given, the other is the size minus it minus one, leaving one middle
  // pixel: 186 - 117 - 1 = 68. When both are derived, each gets (size - 1) / 2, so 7 and 8 both
  // give 3 and 9 and 10 give 4. Given margins are cut to the picture, the first of each pair
  // first: top 9 of height 8 becomes 8 and bottom 0.
  const Case cases[] = {
      {"main frame: top given, the rest derived", {117, -1, -1, -1}, 9, 186, {117, 68, 4, 4}},
      {"all derived, odd sizes", {-1, -1, -1, -1}, 9, 7, {3, 3, 4, 4}},
      {"all derived, even sizes", {-1, -1, -1, -1}, 10, 8, {3, 3, 4, 4}},
      {"only bottom and right derived", {2, -1, 3, -1}, 10, 8, {2, 5, 3, 6}},
      {"only top and left derived", {-1, 2, -1, 3}, 10, 8, {5, 2, 6, 3}},
      {"tip bubble: left and right given", {-1, -1, 55, 20}, 160, 47, {23, 23, 55, 20}},
      {"all given", {1, 2, 3, 4}, 10, 8, {1, 2, 3, 4}},
      {"margins larger than the picture", {9, 9, 20, 1}, 10, 8, {8, 0, 10, 0}},
      {"one-pixel picture", {-1, -1, -1, -1}, 1, 1, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SkinMargins m = ResolveMargins(c.given, c.width, c.height);
    EXPECT_EQ(m.top, c.expected.top);
    EXPECT_EQ(m.bottom, c.expected.bottom);
    EXPECT_EQ(m.left, c.expected.left);
    EXPECT_EQ(m.right, c.expected.right);
  }
}

TEST(NinePart, MainFrameKeepsHeaderAndFooterAndStretchesTheMiddle) {
  const auto patches = NinePartPatches(9, 186, {117, -1, -1, -1}, {0, 0, 738, 488});
  // On a 738 x 488 target the middle column is 738 - 4 - 4 = 730 wide and the middle row 488 - 117
  // - 68 = 303 tall, each stretched from one source pixel; pieces go row by row.
  const std::vector<SkinPatch> expected = {
      {{0, 0, 4, 117}, {0, 0, 4, 117}},   {{4, 0, 1, 117}, {4, 0, 730, 117}},   {{5, 0, 4, 117}, {734, 0, 4, 117}},
      {{0, 117, 4, 1}, {0, 117, 4, 303}}, {{4, 117, 1, 1}, {4, 117, 730, 303}}, {{5, 117, 4, 1}, {734, 117, 4, 303}},
      {{0, 118, 4, 68}, {0, 420, 4, 68}}, {{4, 118, 1, 68}, {4, 420, 730, 68}}, {{5, 118, 4, 68}, {734, 420, 4, 68}},
  };
  EXPECT_EQ(patches, expected);
}

TEST(NinePart, PiecesCoverEveryTargetExactlyOnce) {
  const SkinBox targets[] = {{10, 20, 738, 488}, {0, 0, 9, 186}, {3, 4, 40, 30}, {0, 0, 1, 1}, {5, 5, 200, 2}};
  const SkinMargins margins[] = {{117, -1, -1, -1}, {-1, -1, -1, -1}, {0, 0, 0, 0}, {2, 3, 1, 5}};
  for (const SkinBox& target : targets) {
    for (const SkinMargins& m : margins) {
      SCOPED_TRACE(testing::Message() << target.width << "x" << target.height << " top " << m.top);
      // One counter per target pixel, row by row from the target's corner.
      std::vector<int> covered(static_cast<std::size_t>(target.width) * target.height, 0);
      for (const SkinPatch& p : NinePartPatches(9, 186, m, target)) {
        EXPECT_GE(p.source.x, 0);
        EXPECT_GE(p.source.y, 0);
        EXPECT_LE(p.source.x + p.source.width, 9);
        EXPECT_LE(p.source.y + p.source.height, 186);
        for (int y = p.target.y; y < p.target.y + p.target.height; ++y) {
          for (int x = p.target.x; x < p.target.x + p.target.width; ++x) {
            ++covered[static_cast<std::size_t>(y - target.y) * target.width + (x - target.x)];
          }
        }
      }
      // Every pixel counted exactly once means no gap and no overlap among the pieces.
      EXPECT_EQ(std::count(covered.begin(), covered.end(), 1), static_cast<long>(covered.size()));
    }
  }
}

TEST(NinePart, TargetSmallerThanTheBorderShowsTheOuterParts) {
  // On a 4 x 7 target, left and right take the whole width and top 6 leaves 1 row, so only the
  // four corners remain. The bottom corners take the picture's last row, y 9, not its first bottom
  // row.
  const auto patches = NinePartPatches(10, 10, {6, 3, 2, 2}, {0, 0, 4, 7});
  const std::vector<SkinPatch> expected = {
      {{0, 0, 2, 6}, {0, 0, 2, 6}},
      {{8, 0, 2, 6}, {2, 0, 2, 6}},
      {{0, 9, 2, 1}, {0, 6, 2, 1}},
      {{8, 9, 2, 1}, {2, 6, 2, 1}},
  };
  EXPECT_EQ(patches, expected);
}

// A picture drawn at twice the target's scale: its border is twice the drawn border, and a target
// smaller than the border shows the outer part of the picture's border in proportion.
TEST(NinePart, PictureBorderOfAnotherScaleThanTheTarget) {
  const SkinMargins picture{8, 8, 8, 8};
  const SkinMargins drawn{4, 4, 4, 4};
  // On a 20 x 10 target with a drawn border of 4, the middle is 12 x 2 on the target and 4 x 4 in
  // the picture, and each 8-pixel picture corner shrinks to 4.
  const std::vector<SkinPatch> fits = {
      {{0, 0, 8, 8}, {0, 0, 4, 4}},  {{8, 0, 4, 8}, {4, 0, 12, 4}},  {{12, 0, 8, 8}, {16, 0, 4, 4}},
      {{0, 8, 8, 4}, {0, 4, 4, 2}},  {{8, 8, 4, 4}, {4, 4, 12, 2}},  {{12, 8, 8, 4}, {16, 4, 4, 2}},
      {{0, 12, 8, 8}, {0, 6, 4, 4}}, {{8, 12, 4, 8}, {4, 6, 12, 4}}, {{12, 12, 8, 8}, {16, 6, 4, 4}},
  };
  EXPECT_EQ(NinePartPatches(20, 20, picture, drawn, {0, 0, 20, 10}), fits);
  // At 6 x 6 the right and bottom drawn parts are 2 wide, so they take the outer 4 picture pixels,
  // 16 to 20.
  const std::vector<SkinPatch> small = {
      {{0, 0, 8, 8}, {0, 0, 4, 4}},
      {{16, 0, 4, 8}, {4, 0, 2, 4}},
      {{0, 16, 8, 4}, {0, 4, 4, 2}},
      {{16, 16, 4, 4}, {4, 4, 2, 2}},
  };
  EXPECT_EQ(NinePartPatches(20, 20, picture, drawn, {0, 0, 6, 6}), small);
}

TEST(NinePart, NothingForEmptyPicturesOrTargets) {
  EXPECT_TRUE(NinePartPatches(0, 10, {}, {0, 0, 10, 10}).empty());
  EXPECT_TRUE(NinePartPatches(10, 10, {}, {0, 0, 0, 10}).empty());
  EXPECT_TRUE(NinePartPatches(10, 10, {}, {0, 0, 10, -3}).empty());
}

}  // namespace
