#pragma once
// The search of a colour pattern in captured pixels (32 bits each: blue, green, red, ignored).
#include <cstdint>
#include <span>
#include <vector>

// A colour in the pixel layout: 0x00RRGGBB.
using PixelColor = std::uint32_t;

// A pattern colour number (high byte blue, middle green, low red) in the pixel layout.
PixelColor PixelColorOf(std::uint32_t patternColor);

// |blue - blue'| + |green - green'| + |red - red'|; the fourth byte is ignored.
int ColorDistance(std::uint32_t pixel, PixelColor color);

struct PatternPoint {
  int dx;
  int dy;
  PixelColor color;
  bool exclude;  // the pixel must not match the color
};

struct ColorPattern {
  PixelColor anchor;
  std::vector<PatternPoint> points;
  int tolerance;
};

// Anchor colour number, parsed offset list (dx, dy, colour per point; a trailing incomplete
// point is ignored) and tolerance as a pattern.
ColorPattern MakeColorPattern(int anchorColor, std::span<const int> numbers, int tolerance);

// The index of the matching anchor pixel that comes first when scanning backwards from the
// bottom-right pixel, or -1. An anchor matches when its distance to the anchor colour is within
// the tolerance and every point passes: a point fails when its column lies more than three
// columns outside the area (x + dx - 3 > width, x + dx + 3 < 0), likewise its row, or when its
// index i + dy * width + dx lies outside the pixels; otherwise it passes when the pixel there
// matches its colour (an exclusion when it does not). Points up to three columns outside read
// the pixel the row-by-row index reaches in the neighbouring row.
// `pixels` holds width * height pixels, width and height above 0.
std::int64_t FindPatternIndex(std::span<const std::uint32_t> pixels, int width, int height,
                              const ColorPattern& pattern);
