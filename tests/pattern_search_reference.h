/*
 * Gives a plain version of the pattern search, for comparing against FindPatternIndex.
 * ReferenceFindPatternIndex walks the pixels from the last index down and keeps a pixel whose
 * colour is within the tolerance of the anchor. It then checks each pattern point through
 * ReferencePointPasses, which finds the point relative to that pixel and applies the same
 * distance. The first index from the end that passes every point is returned, or -1 if none does.
 */
#pragma once
// The pattern search written the obvious way, pixel by pixel with every bounds test, for the
// differential test and the benchmark.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "automation/pattern_search.h"

// Sums the absolute differences of the low three bytes, so the top byte never counts. For example,
// 0x102030 against 0x203010 gives 32 + 16 + 16 = 64.
inline int ReferenceDistance(std::uint32_t pixel, PixelColor color) {
  const int b = std::abs(static_cast<int>(pixel & 0xFF) - static_cast<int>(color & 0xFF));
  const int g = std::abs(static_cast<int>(pixel >> 8 & 0xFF) - static_cast<int>(color >> 8 & 0xFF));
  const int r = std::abs(static_cast<int>(pixel >> 16 & 0xFF) - static_cast<int>(color >> 16 & 0xFF));
  return b + g + r;
}

inline bool ReferencePointPasses(std::span<const std::uint32_t> pixels, int width, int height, std::int64_t i,
                                 const PatternPoint& p, int tolerance) {
  const std::int64_t count = static_cast<std::int64_t>(pixels.size());
  const std::int64_t x = i % width;
  const std::int64_t y = i / width;
  // The coordinates are 64-bit, so INT_MAX or INT_MIN offsets cannot overflow. Points more than
  // three pixels beyond an edge fail before the flat index is formed.
  if (x + p.dx - 3 > width || x + p.dx + 3 < 0 || y + p.dy + 3 < 0 || y + p.dy - 3 > height) return false;
  const std::int64_t j = i + std::int64_t{p.dy} * width + p.dx;
  if (j < 0 || j >= count) return false;
  const bool near = ReferenceDistance(pixels[static_cast<std::size_t>(j)], p.color) <= tolerance;
  // An exclude point passes only when its pixel is not within the tolerance.
  return p.exclude ? !near : near;
}

inline std::int64_t ReferenceFindPatternIndex(std::span<const std::uint32_t> pixels, int width, int height,
                                              const ColorPattern& pattern) {
  // Scanning from the end makes the highest passing index win.
  for (std::int64_t i = static_cast<std::int64_t>(pixels.size()) - 1; i >= 0; --i) {
    if (ReferenceDistance(pixels[static_cast<std::size_t>(i)], pattern.anchor) > pattern.tolerance) continue;
    bool all = true;
    for (const PatternPoint& p : pattern.points) {
      if (!ReferencePointPasses(pixels, width, height, i, p, pattern.tolerance)) {
        all = false;
        break;
      }
    }
    if (all) return i;
  }
  return -1;
}
