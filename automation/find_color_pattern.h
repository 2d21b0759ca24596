#pragma once
// Finding a colour pattern in a rectangle of the game window's client area.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/game_desktop.h"

struct CapturedArea {
  std::vector<std::uint32_t> pixels;  // rows top to bottom: blue, green, red, ignored
  int width = 0;
  int height = 0;
};

// One block copy of the client rectangle; nothing for an empty rectangle or a failed copy.
std::optional<CapturedArea> CaptureClientArea(platform::GameDesktop& desktop, platform::WindowHandle window,
                                              const platform::Rect& area);

// "x|y" in client coordinates of the anchor found scanning backwards from the bottom-right
// pixel, "-1|-1" when none matches, "re NULL" when the area cannot be captured.
std::string FindColorPattern(platform::GameDesktop& desktop, platform::WindowHandle window, int left, int top,
                             int right, int bottom, const char* anchorColor, const char* offsets, float similarity);
