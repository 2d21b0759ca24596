// The pattern search against the obvious reference, on random pictures and patterns.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

#include "automation/pattern_search.h"
#include "tests/pattern_search_reference.h"

namespace {

TEST(MakeColorPattern, ChannelOrderExclusionsAndIncompletePoints) {
  const std::vector<int> numbers = {-15, 1, 0xFFC307, 0, 1, -0xFFFFFF, 4, 5};
  // The numbers are read in threes (dx, dy, colour), and the first and third bytes of each colour
  // are swapped, so 0x2A89F4 becomes 0xF4892A. A negative colour marks an exclude point holding
  // its magnitude. The trailing 4, 5 have no colour and are dropped.
  const ColorPattern pattern = MakeColorPattern(0x2A89F4, numbers, 39);
  EXPECT_EQ(pattern.anchor, 0xF4892Au);
  EXPECT_EQ(pattern.tolerance, 39);
  ASSERT_EQ(pattern.points.size(), 2u);
  EXPECT_EQ(pattern.points[0].dx, -15);
  EXPECT_EQ(pattern.points[0].dy, 1);
  EXPECT_EQ(pattern.points[0].color, 0x07C3FFu);
  EXPECT_FALSE(pattern.points[0].exclude);
  EXPECT_EQ(pattern.points[1].color, 0xFFFFFFu);
  EXPECT_TRUE(pattern.points[1].exclude);
  // A colour of INT_MIN, whose magnitude int cannot hold, must still come out as colour 0.
  EXPECT_EQ(MakeColorPattern(0, std::vector<int>{1, 2, INT_MIN}, 0).points[0].color, 0u);
}

TEST(ColorDistance, SumsThreeChannelsIgnoringTheFourthByte) {
  EXPECT_EQ(ColorDistance(0xFF000000, 0x000000), 0);
  // Worked: 0xFF − 0xC7 = 56 in blue, 0 in green and 56 in red, 112 in all.
  EXPECT_EQ(ColorDistance(0x00FFFFC7, 0x00C7FFFF), 112);
  EXPECT_EQ(ColorDistance(0x7F102030, 0x00203010), 16 + 16 + 32);
}

// Pictures from a few colours with noise in the ignored byte, patterns of those colours with
// offsets inside, at and beyond every edge; the two searches must agree on every one.
class RandomPictures {
 public:
  explicit RandomPictures(unsigned seed) : random_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  std::vector<std::uint32_t> Palette() {
    std::vector<std::uint32_t> palette(static_cast<std::size_t>(Between(2, 5)));
    for (auto& c : palette) c = static_cast<std::uint32_t>(Between(0, 0xFFFFFF));
    return palette;
  }

  std::vector<std::uint32_t> Picture(int width, int height, const std::vector<std::uint32_t>& palette) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (auto& p : pixels) {
      // Each pixel is a palette colour with its two low bits flipped at random, so near matches
      // differ by up to 3 in blue. Its top byte is random, which checks that this byte is ignored.
      p = palette[static_cast<std::size_t>(Between(0, static_cast<int>(palette.size()) - 1))] ^
          static_cast<std::uint32_t>(Between(0, 3)) ^ static_cast<std::uint32_t>(Between(0, 255)) << 24;
    }
    return pixels;
  }

  ColorPattern Pattern(int width, int height, const std::vector<std::uint32_t>& palette) {
    // A tolerance of -1 rejects even exact colours. 765 is 3 × 255, the largest possible distance,
    // so every colour matches.
    constexpr int kTolerances[] = {-1, 0, 3, 39, 69, 200, 765};
    ColorPattern pattern{Pick(palette), {}, kTolerances[Between(0, 6)]};
    const int points = Between(0, 5);
    for (int k = 0; k < points; ++k) {
      // About one point in 31 gets INT_MAX or INT_MIN as dx, to stress the offset arithmetic. The
      // other offsets reach up to five columns and four rows past either edge.
      const bool huge = Between(0, 30) == 0;
      const int dx = huge ? (Between(0, 1) ? INT_MAX : INT_MIN) : Between(-width - 5, width + 5);
      const int dy = huge ? Between(-3, 3) : Between(-height - 4, height + 4);
      pattern.points.push_back({dx, dy, Pick(palette), Between(0, 4) == 0});
    }
    return pattern;
  }

 private:
  // Masks off the top byte, so anchor and point colours are plain 24-bit values.
  std::uint32_t Pick(const std::vector<std::uint32_t>& palette) {
    return palette[static_cast<std::size_t>(Between(0, static_cast<int>(palette.size()) - 1))] & 0xFFFFFF;
  }
  std::mt19937 random_;
};

TEST(FindPatternIndex, AgreesWithTheReferenceOnRandomPictures) {
  RandomPictures random(20240611);
  int found = 0;
  for (int round = 0; round < 30000; ++round) {
    // Every hundredth round uses a large picture.
    const bool large = round % 100 == 0;
    const int width = large ? random.Between(100, 400) : random.Between(1, 40);
    const int height = large ? random.Between(50, 200) : random.Between(1, 24);
    const auto palette = random.Palette();
    const auto pixels = random.Picture(width, height, palette);
    const ColorPattern pattern = random.Pattern(width, height, palette);
    const std::int64_t expected = ReferenceFindPatternIndex(pixels, width, height, pattern);
    // ASSERT stops at the first disagreement and prints the round and size needed to replay it
    // with the same seed.
    ASSERT_EQ(FindPatternIndex(pixels, width, height, pattern), expected)
        << "round " << round << " size " << width << "x" << height << " points " << pattern.points.size();
    found += expected >= 0;
  }
  // The bounds are 10 % and 90 % of the 30000 rounds, so the comparison covers both hits and
  // misses.
  EXPECT_GT(found, 3000) << "the random cases must also find anchors";
  EXPECT_LT(found, 27000) << "the random cases must also miss";
}

}  // namespace
