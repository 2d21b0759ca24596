/*
 * Finds a window's DPI, through GetDpiForWindow where user32 exports it and otherwise through the
 * screen's LOGPIXELSY, and falls back to the design DPI on a zero result. Also scales design
 * rectangles to a DPI.
 */
#include "ui/skin/window_dpi.h"

#include "ui/skin/scaled_geometry.h"

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

// Windows 10 1607 and later; older systems know only the system's DPI, which the screen reports.
GetDpiForWindowFn DpiForWindow() {
  // The static looks the export up only once; it stays null on systems without it.
  static const auto function = reinterpret_cast<GetDpiForWindowFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
  return function;
}

}  // namespace

int WindowDpi(HWND window) {
  if (const GetDpiForWindowFn function = DpiForWindow()) {
    const UINT dpi = function(window);
    // A zero result, as for an invalid window, falls back to the design DPI.
    return dpi != 0 ? static_cast<int>(dpi) : kDesignDpi;
  }
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kDesignDpi;
}

RECT ScaledDesignRect(const RECT& design, int dpi) {
  return {ScaleEdge(design.left, dpi), ScaleEdge(design.top, dpi), ScaleEdge(design.right, dpi),
          ScaleEdge(design.bottom, dpi)};
}
