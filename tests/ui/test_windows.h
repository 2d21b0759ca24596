#pragma once
// Helpers of the Windows user-interface tests: message pumping and pictures of what windows draw.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <vector>

// Dispatches this thread's pending messages.
void PumpMessages();
void PumpFor(DWORD milliseconds);
// Pumps until the condition holds; false when the time runs out first.
bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds = 3000);

// What a window draws into a 32-bit off-screen picture when asked with the message (its
// WM_PRINTCLIENT, or the background through WM_ERASEBKGND), over a fill colour.
struct DrawnPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF; }
  int Count(std::uint32_t rgb) const;
  // Pixels within the tolerance of the colour in every channel (smoothed text).
  int CountNear(std::uint32_t rgb, int tolerance) const;
  // The longest horizontal run of the colour: an underline spans its text.
  int LongestRun(std::uint32_t rgb) const;
};
DrawnPicture DrawWindow(HWND window, UINT message = WM_PRINTCLIENT, std::uint32_t fill = 0x00FF00FF,
                        LPARAM lParam = PRF_CLIENT);
// What a shown window's DC holds: its paint on the screen.
DrawnPicture ShownPicture(HWND window);

// A pixel of a picture resource as the skin decodes it, 0xAARRGGBB.
std::uint32_t PicturePixel(UINT id, const char* type, int x, int y);

constexpr std::uint32_t Rgb(int r, int g, int b) {
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}
constexpr int Red(std::uint32_t rgb) { return static_cast<int>((rgb >> 16) & 0xFF); }
constexpr int Green(std::uint32_t rgb) { return static_cast<int>((rgb >> 8) & 0xFF); }
constexpr int Blue(std::uint32_t rgb) { return static_cast<int>(rgb & 0xFF); }

// Plain colours the tests paint with and look for; kFill is what DrawWindow fills the background with.
constexpr std::uint32_t kRed = Rgb(255, 0, 0);
constexpr std::uint32_t kGreen = Rgb(0, 255, 0);
constexpr std::uint32_t kBlue = Rgb(0, 0, 255);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr std::uint32_t kFill = Rgb(255, 0, 255);
// The settings dialogs' and the tip's text.
constexpr std::uint32_t kInk = Rgb(0x1C, 0x25, 0x41);

// A colour equal to the expected one within a tolerance per channel.
bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance = 2);
// The colour brightened (each channel times 1.05, plus 0.05) and the colour in grey (0.3, 0.59, 0.11).
std::uint32_t Brightened(std::uint32_t rgb);
std::uint32_t Greyed(std::uint32_t rgb);

LPARAM Point(int x, int y);
