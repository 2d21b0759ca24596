#pragma once
// Pictures of what is on the screen, for the gallery's pixel probes and screenshots.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct ScreenPicture {
  RECT area{};
  std::vector<std::uint32_t> pixels;     // 0x00RRGGBB, rows top-down
  std::uint32_t At(int x, int y) const;  // screen coordinates
};

ScreenPicture CaptureScreen(const RECT& area);

// The union of the windows' rectangles on the screen.
RECT ScreenRect(HWND window, HWND other);

// Saves the part of the screen as a PNG file.
bool SaveScreenPicture(const RECT& area, const std::string& path);
