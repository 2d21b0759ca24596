#pragma once
// The opaque part of a picture as rectangles, for window regions that follow its outline.
#include <cstdint>
#include <span>
#include <vector>

struct RunRect {
  int left = 0;
  int top = 0;
  int right = 0;   // exclusive
  int bottom = 0;  // exclusive
  bool operator==(const RunRect&) const = default;
};

// Row by row, each run of pixels whose alpha is not 0 becomes a one-row rectangle. Pixels are
// 32-bit ARGB (alpha in the top byte), rows top-down and `width` pixels apart.
std::vector<RunRect> OpaqueRuns(std::span<const std::uint32_t> pixels, int width, int height);
