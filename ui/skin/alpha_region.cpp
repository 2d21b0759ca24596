/*
 * Turns a picture's alpha channel into one-row rectangles, each covering a horizontal run of
 * opaque pixels.
 */
#include "ui/skin/alpha_region.h"

namespace {
bool Opaque(std::uint32_t pixel) { return (pixel >> 24) != 0; }
}  // namespace

std::vector<RunRect> OpaqueRuns(std::span<const std::uint32_t> pixels, int width, int height) {
  std::vector<RunRect> runs;
  // Returns an empty list for a non-positive size or a buffer with fewer than width × height
  // pixels.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return runs;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width;) {
      if (!Opaque(row[x])) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < width && Opaque(row[x])) ++x;
      // For a row with alphas 0,FF,FF,0,FF at y 0, this gives {1,0,3,1} and then {4,0,5,1}.
      runs.push_back({start, y, x, y + 1});
    }
  }
  return runs;
}
