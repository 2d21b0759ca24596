#pragma once
// A client-area picture of the simulated game: rows top to bottom, each pixel 0x00RRGGBB
// (bytes blue, green, red, zero), the layout the window shows and a capture reads.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/game_desktop.h"

class Canvas {
 public:
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  // Drawing clips to the canvas.
  void Set(int x, int y, platform::Color color);
  platform::Color At(int x, int y) const;
  void FillRect(const platform::Rect& r, platform::Color color);
  // Top colour to bottom colour.
  void FillGradient(const platform::Rect& r, platform::Color top, platform::Color bottom);
  void FillCircle(int cx, int cy, int radius, platform::Color color);
  // Capital letters, digits and " !:-./" in a 5 by 7 font, each dot scale by scale pixels.
  void DrawText(int x, int y, std::string_view text, int scale, platform::Color color);
  static int TextWidth(std::string_view text, int scale);

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};
