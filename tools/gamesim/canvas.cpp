/*
 * Draws into a flat pixel buffer. Set and FillRect clip each write to the canvas, and
 * FillGradient, FillCircle and DrawText are built on them, so any shape may lie partly or wholly
 * off the canvas. Colours are packed as 0x00RRGGBB on the way in and unpacked again by At.
 */
#include "tools/gamesim/canvas.h"

#include <algorithm>

#include "tools/gamesim/pixel_font.h"

namespace {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;

std::uint32_t ToPixel(platform::Color c) {
  return static_cast<std::uint32_t>(platform::RedOf(c)) << 16 | static_cast<std::uint32_t>(platform::GreenOf(c)) << 8 |
         static_cast<std::uint32_t>(platform::BlueOf(c));
}

// Linear integer blend that truncates: from 0 to 255 over 4 steps gives 127 at step 2. The
// max(steps, 1) keeps a one-row rectangle from dividing by zero.
int Blend(int from, int to, int step, int steps) { return from + (to - from) * step / std::max(steps, 1); }

}  // namespace

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {}

void Canvas::Set(int x, int y, platform::Color color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
      ToPixel(color);
}

platform::Color Canvas::At(int x, int y) const {
  // Reads outside the canvas return kInvalidColor instead of a pixel.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return platform::kInvalidColor;
  const std::uint32_t p =
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  return platform::MakeColor(static_cast<int>(p >> 16 & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                             static_cast<int>(p & 0xFF));
}

void Canvas::FillRect(const platform::Rect& r, platform::Color color) {
  const int left = std::max(r.left, 0);
  const int right = std::min(r.right, width_);
  if (left >= right) return;
  // Rows are clipped to [0, height_); right and bottom are exclusive, as in the rows FillGradient
  // passes in.
  for (int y = std::max(r.top, 0); y < std::min(r.bottom, height_); ++y) {
    const auto row = pixels_.begin() + static_cast<std::ptrdiff_t>(y) * width_;
    std::fill(row + left, row + right, ToPixel(color));
  }
}

void Canvas::FillGradient(const platform::Rect& r, platform::Color top, platform::Color bottom) {
  // With steps = height - 1 the last row gets exactly the bottom colour: height 5 gives steps 4,
  // and row 4 blends fully to `bottom`.
  const int steps = r.Height() - 1;
  for (int y = r.top; y < r.bottom; ++y) {
    const int step = y - r.top;
    const platform::Color c = platform::MakeColor(Blend(platform::RedOf(top), platform::RedOf(bottom), step, steps),
                                                  Blend(platform::GreenOf(top), platform::GreenOf(bottom), step, steps),
                                                  Blend(platform::BlueOf(top), platform::BlueOf(bottom), step, steps));
    FillRect({r.left, y, r.right, y + 1}, c);
  }
}

void Canvas::FillCircle(int cx, int cy, int radius, platform::Color color) {
  for (int dy = -radius; dy <= radius; ++dy) {
    for (int dx = -radius; dx <= radius; ++dx) {
      // The test uses <=, so pixels exactly on the radius are included; radius 0 sets only the
      // centre.
      if (dx * dx + dy * dy <= radius * radius) Set(cx + dx, cy + dy, color);
    }
  }
}

void Canvas::DrawText(int x, int y, std::string_view text, int scale, platform::Color color) {
  for (const char c : text) {
    const GlyphRows rows = GlyphOf(c);
    for (int row = 0; row < kGlyphHeight; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        // Each glyph row is a 5-bit mask whose leftmost column is bit 0x10.
        if (rows[static_cast<std::size_t>(row)] & (0x10 >> column)) {
          FillRect({x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale}, color);
        }
      }
    }
    x += kGlyphAdvance * scale;
  }
}

int Canvas::TextWidth(std::string_view text, int scale) {
  // Each glyph advances 6 columns, and the gap after the last one is not counted: "AB" at scale 2
  // is (12 - 1) * 2 = 22 pixels.
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}
