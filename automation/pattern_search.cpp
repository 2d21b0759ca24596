// The candidates whose points all lie within the slack bounds and inside the pixels form one
// rectangle of rows and columns cut to an index range; only those are scanned, so no point needs
// a bounds test. Four anchors at a time are tested with SSE2, and their points only while some
// of the four still match.
#include "automation/pattern_search.h"

#include <emmintrin.h>

#include <algorithm>
#include <bit>
#include <cstdlib>

namespace {

struct PreparedPoint {
  std::int64_t offset;
  __m128i color;
  PixelColor plainColor;
  bool exclude;
};

struct Search {
  const std::uint32_t* pixels;
  __m128i anchor;
  __m128i tolerance;
  std::vector<PreparedPoint> points;
  PixelColor anchorColor;
  int tolerancePlain;
};

struct Region {
  std::int64_t xlo, xhi, ylo, yhi, ilo, ihi;  // inclusive bounds
};

const __m128i kLowAndHighBytes = _mm_set1_epi32(0x00FF00FF);
const __m128i kLowByte = _mm_set1_epi32(0x000000FF);
const __m128i kOnes16 = _mm_set1_epi16(1);

// One bit per pixel of the four: set where the distance to the colour exceeds the tolerance.
inline int FarMask(__m128i pixels, __m128i color, __m128i tolerance) {
  const __m128i d = _mm_or_si128(_mm_subs_epu8(pixels, color), _mm_subs_epu8(color, pixels));
  const __m128i blueRed = _mm_madd_epi16(_mm_and_si128(d, kLowAndHighBytes), kOnes16);
  const __m128i green = _mm_and_si128(_mm_srli_epi32(d, 8), kLowByte);
  const __m128i sum = _mm_add_epi32(blueRed, green);
  return _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(sum, tolerance)));
}

inline __m128i Load4(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

bool PassesAt(const Search& s, std::int64_t i) {
  if (ColorDistance(s.pixels[i], s.anchorColor) > s.tolerancePlain) return false;
  for (const PreparedPoint& p : s.points) {
    if ((ColorDistance(s.pixels[i + p.offset], p.plainColor) <= s.tolerancePlain) == p.exclude) return false;
  }
  return true;
}

// Matching anchors among the four starting at i, one bit each.
inline int MatchMask(const Search& s, std::int64_t i) {
  int mask = ~FarMask(Load4(s.pixels + i), s.anchor, s.tolerance) & 0xF;
  for (auto p = s.points.begin(); mask != 0 && p != s.points.end(); ++p) {
    const int far = FarMask(Load4(s.pixels + i + p->offset), p->color, s.tolerance);
    mask &= p->exclude ? far : ~far;
  }
  return mask;
}

// The highest passing index in [first, last], or -1.
std::int64_t ScanSegment(const Search& s, std::int64_t first, std::int64_t last) {
  std::int64_t i = last - 3;
  for (; i >= first; i -= 4) {
    if (const int mask = MatchMask(s, i)) return i + std::bit_width(static_cast<unsigned>(mask)) - 1;
  }
  for (std::int64_t j = i + 3; j >= first; --j) {
    if (PassesAt(s, j)) return j;
  }
  return -1;
}

Region CandidateRegion(const ColorPattern& pattern, std::int64_t width, std::int64_t height) {
  Region r{0, width - 1, 0, height - 1, 0, width * height - 1};
  for (const PatternPoint& p : pattern.points) {
    const std::int64_t offset = std::int64_t{p.dy} * width + p.dx;
    r.xlo = std::max(r.xlo, -3 - std::int64_t{p.dx});
    r.xhi = std::min(r.xhi, width + 3 - p.dx);
    r.ylo = std::max(r.ylo, -3 - std::int64_t{p.dy});
    r.yhi = std::min(r.yhi, height + 3 - p.dy);
    r.ilo = std::max(r.ilo, -offset);
    r.ihi = std::min(r.ihi, width * height - 1 - offset);
  }
  return r;
}

}  // namespace

PixelColor PixelColorOf(std::uint32_t patternColor) {
  return (patternColor & 0xFF) << 16 | (patternColor & 0xFF00) | (patternColor >> 16 & 0xFF);
}

int ColorDistance(std::uint32_t pixel, PixelColor color) {
  int sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    sum += std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(color >> shift & 0xFF));
  }
  return sum;
}

ColorPattern MakeColorPattern(int anchorColor, std::span<const int> numbers, int tolerance) {
  ColorPattern pattern{PixelColorOf(static_cast<std::uint32_t>(anchorColor)), {}, tolerance};
  for (std::size_t k = 0; k + 2 < numbers.size(); k += 3) {
    const int c = numbers[k + 2];
    const std::uint32_t magnitude = c < 0 ? 0u - static_cast<std::uint32_t>(c) : static_cast<std::uint32_t>(c);
    pattern.points.push_back({numbers[k], numbers[k + 1], PixelColorOf(magnitude), c < 0});
  }
  return pattern;
}

std::int64_t FindPatternIndex(std::span<const std::uint32_t> pixels, int width, int height,
                              const ColorPattern& pattern) {
  const Region r = CandidateRegion(pattern, width, height);
  Search s{pixels.data(),
           _mm_set1_epi32(static_cast<int>(pattern.anchor)),
           _mm_set1_epi32(pattern.tolerance),
           {},
           pattern.anchor,
           pattern.tolerance};
  s.points.reserve(pattern.points.size());
  for (const PatternPoint& p : pattern.points) {
    s.points.push_back(
        {std::int64_t{p.dy} * width + p.dx, _mm_set1_epi32(static_cast<int>(p.color)), p.color, p.exclude});
  }
  for (std::int64_t y = r.yhi; y >= r.ylo; --y) {
    const std::int64_t first = std::max(y * width + r.xlo, r.ilo);
    const std::int64_t last = std::min(y * width + r.xhi, r.ihi);
    if (first > last) continue;
    if (const std::int64_t found = ScanSegment(s, first, last); found >= 0) return found;
  }
  return -1;
}
