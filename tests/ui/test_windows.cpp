/*
 * Pumps this thread's message queue, once, for a fixed time or until a condition holds, and reads
 * what a window draws back as 0x00RRGGBB pixels, with colour helpers to compare them. PictureOf
 * makes a top-down 32-bit DIB the size of the client area, lets a drawing callback paint it and
 * copies the pixels out. DrawWindow paints a fill and then sends a drawing message with the DC,
 * and ShownPicture copies the window's screen DC.
 */
#include "tests/ui/test_windows.h"

#include <algorithm>
#include <cmath>

#include "ui/skin/skin_image.h"

void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void PumpFor(DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  // Returns only after the whole time; Sleep(5) keeps the loop from spinning.
  while (GetTickCount64() < end) {
    PumpMessages();
    Sleep(5);
  }
}

bool PumpUntil(const std::function<bool()>& condition, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  // The condition is checked before any pumping, so one that already holds returns true at once.
  // The timeout is checked only after a failed check.
  while (!condition()) {
    if (GetTickCount64() >= end) return false;
    PumpMessages();
    Sleep(5);
  }
  return true;
}

int DrawnPicture::Count(std::uint32_t rgb) const {
  return static_cast<int>(
      std::count_if(pixels.begin(), pixels.end(), [rgb](std::uint32_t p) { return (p & 0xFFFFFF) == rgb; }));
}

int DrawnPicture::CountNear(std::uint32_t rgb, int tolerance) const {
  return static_cast<int>(
      std::count_if(pixels.begin(), pixels.end(), [&](std::uint32_t p) { return Near(p & 0xFFFFFF, rgb, tolerance); }));
}

int DrawnPicture::LongestRun(std::uint32_t rgb) const {
  int longest = 0;
  for (int y = 0; y < height; ++y) {
    int run = 0;
    for (int x = 0; x < width; ++x) {
      // The run restarts at each row, so runs never join across rows. At masks the top byte, so a
      // row A A B A gives 2 for A.
      run = At(x, y) == rgb ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

namespace {

// The window's client area as `draw` paints it into a 32-bit off-screen picture.
template <class Draw>
DrawnPicture PictureOf(HWND window, Draw draw) {
  RECT client{};
  GetClientRect(window, &client);
  DrawnPicture picture;
  picture.width = client.right;
  picture.height = client.bottom;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so pixels[y * width + x] is row y counted from the
  // top.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture.width, -picture.height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  draw(dc, client);
  // Flushes pending GDI drawing before the bits are read.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  picture.pixels.assign(first, first + static_cast<std::size_t>(picture.width) * picture.height);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return picture;
}

}  // namespace

DrawnPicture DrawWindow(HWND window, UINT message, std::uint32_t fill, LPARAM lParam) {
  return PictureOf(window, [&](HDC dc, const RECT& client) {
    // The fill goes down first, so pixels the window leaves alone keep the fill colour.
    HBRUSH brush = CreateSolidBrush(RGB(Red(fill), Green(fill), Blue(fill)));
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    // The DC goes in wParam, as WM_PRINTCLIENT and WM_ERASEBKGND expect.
    SendMessageA(window, message, reinterpret_cast<WPARAM>(dc), lParam);
  });
}

DrawnPicture ShownPicture(HWND window) {
  return PictureOf(window, [&](HDC dc, const RECT& client) {
    HDC shown = GetDC(window);
    BitBlt(dc, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
    ReleaseDC(window, shown);
  });
}

std::uint32_t PicturePixel(UINT id, const char* type, int x, int y) {
  SkinPicture picture = LoadSkinImage(id, type);
  Gdiplus::Color color;
  // Gives 0 when loading or reading fails.
  if (!picture || picture->GetPixel(x, y, &color) != Gdiplus::Ok) return 0;
  return color.GetValue();
}

bool Near(std::uint32_t actual, std::uint32_t expected, int tolerance) {
  return std::abs(Red(actual) - Red(expected)) <= tolerance && std::abs(Green(actual) - Green(expected)) <= tolerance &&
         std::abs(Blue(actual) - Blue(expected)) <= tolerance;
}

std::uint32_t Brightened(std::uint32_t rgb) {
  // For example, 100 becomes 100 × 1.05 + 12.75 = 117.75, rounded to 118, and 250 gives 275.25,
  // capped at 255.
  const auto up = [](int c) { return std::min(255, static_cast<int>(std::lround(c * 1.05 + 0.05 * 255))); };
  return Rgb(up(Red(rgb)), up(Green(rgb)), up(Blue(rgb)));
}

std::uint32_t Greyed(std::uint32_t rgb) {
  // For example, pure red (255, 0, 0) gives 0.3 × 255 = 76.5, which lround makes 77.
  const int grey = static_cast<int>(std::lround(0.3 * Red(rgb) + 0.59 * Green(rgb) + 0.11 * Blue(rgb)));
  return Rgb(grey, grey, grey);
}

// Puts x in the low word and y in the high word, as mouse messages carry them.
LPARAM Point(int x, int y) { return MAKELPARAM(x, y); }
