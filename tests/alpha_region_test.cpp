// The opaque runs of a picture, row by row.
#include "ui/skin/alpha_region.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kClear = 0x00FFFFFF;  // white, fully transparent
constexpr std::uint32_t kFaint = 0x01000000;  // nearly transparent, still part of the shape
constexpr std::uint32_t kSolid = 0xFF102030;

TEST(AlphaRegion, EachOpaqueRunOfARowIsOneRectangle) {
  const std::vector<std::uint32_t> pixels = {
      kClear, kSolid, kSolid, kClear, kFaint,  //
      kSolid, kSolid, kSolid, kSolid, kSolid,  //
      kClear, kClear, kClear, kClear, kClear,  //
      kSolid, kClear, kSolid, kClear, kSolid,  //
  };
  const std::vector<RunRect> expected = {
      {1, 0, 3, 1}, {4, 0, 5, 1}, {0, 1, 5, 2}, {0, 3, 1, 4}, {2, 3, 3, 4}, {4, 3, 5, 4},
  };
  EXPECT_EQ(OpaqueRuns(pixels, 5, 4), expected);
}

TEST(AlphaRegion, RoundedCornerLeavesTheCornerOut) {
  // A 4 x 3 picture with its top-left pixel transparent, as a rounded corner leaves it.
  const std::vector<std::uint32_t> pixels = {
      kClear, kSolid, kSolid, kSolid,  //
      kSolid, kSolid, kSolid, kSolid,  //
      kSolid, kSolid, kSolid, kSolid,  //
  };
  const std::vector<RunRect> expected = {{1, 0, 4, 1}, {0, 1, 4, 2}, {0, 2, 4, 3}};
  EXPECT_EQ(OpaqueRuns(pixels, 4, 3), expected);
}

TEST(AlphaRegion, EmptyForTransparentPicturesAndBadSizes) {
  const std::vector<std::uint32_t> clear(6, kClear);
  EXPECT_TRUE(OpaqueRuns(clear, 3, 2).empty());
  const std::vector<std::uint32_t> solid(6, kSolid);
  EXPECT_TRUE(OpaqueRuns(solid, 3, 3).empty()) << "fewer pixels than the size says";
  EXPECT_TRUE(OpaqueRuns(solid, 0, 2).empty());
  EXPECT_TRUE(OpaqueRuns(solid, 3, -1).empty());
}

}  // namespace
