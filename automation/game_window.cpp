/*
 * Derives what the probes need from the game window's outer rectangle: the size class and
 * narrowness by outer width, a client size estimated by subtracting a frame allowance chosen by
 * whether the system is Windows 7, and the client points of the ready, start-signal and teal
 * probes. The window is looked up by class on every call, so no handle is kept between calls.
 */
#include "automation/game_window.h"

platform::WindowHandle FindGameWindow(platform::GameDesktop& desktop) {
  return desktop.FindWindowByClass(game::kWindowClass);
}

bool IsGameInFront(platform::GameDesktop& desktop) {
  const platform::WindowHandle game = FindGameWindow(desktop);
  return game != platform::WindowHandle::kNone && game == desktop.ForegroundWindow();
}

// The minimum widths are tried from the widest; the first one the width reaches gives the class.
// 1000 misses 1280 and 1024 and reaches 960, giving 3; 700 reaches none, and the loop leaves the
// class at 5.
int GameSizeClassOfWidth(int outerWidth) {
  int sizeClass = 1;
  for (const int minWidth : game::kSizeClassMinWidth) {
    if (outerWidth >= minWidth) return sizeClass;
    ++sizeClass;
  }
  return sizeClass;
}

int GameSizeClass(platform::GameDesktop& desktop, platform::WindowHandle window) {
  return GameSizeClassOfWidth(desktop.WindowRect(window).Width());
}

bool IsNarrowWidth(int outerWidth) { return outerWidth < game::kNarrowWidth; }

bool IsNarrowGameWindow(platform::GameDesktop& desktop, platform::WindowHandle window) {
  return IsNarrowWidth(desktop.WindowRect(window).Width());
}

bool IsWindows7(const platform::VersionRecord& version) {
  return version.platformId == platform::kPlatformNt && version.major == 6 && version.minor == 1;
}

game::FrameAllowance FrameAllowanceOf(bool windows7) { return windows7 ? game::kWindows7Frame : game::kOtherFrame; }

platform::Point EstimatedClientSize(const platform::Rect& outer, const game::FrameAllowance& frame) {
  return {outer.Width() - frame.width, outer.Height() - frame.height};
}

platform::Point ReadyProbePoint(const game::ProbePixel& probe, bool narrow) {
  return {probe.x - (narrow ? game::kNarrowProbeShift : 0), probe.y};
}

platform::Point StartSignalPoint(platform::Point clientEstimate, const game::Fraction& fraction) {
  return {static_cast<int>(static_cast<float>(clientEstimate.x) * fraction.x),
          static_cast<int>(static_cast<float>(clientEstimate.y) * fraction.y)};
}

platform::Point TealMarkPoint(const platform::Rect& outer, const game::FrameAllowance& frame) {
  return {game::kTealMarkColumn, outer.Height() - frame.tealRowFromBottom};
}
