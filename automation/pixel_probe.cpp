/*
 * Probes single pixels through the desktop's reader. The ready and start checks compare each
 * channel within a tolerance, while the teal mark must equal one of its listed colours exactly.
 * The colour tests are kept apart from the reads, so they also work on a colour already in hand.
 */
#include "automation/pixel_probe.h"

#include <cstdint>
#include <cstdlib>

#include "automation/game_facts.h"
#include "base/debug_trace.h"

bool ColorNear(platform::Color c, int r, int g, int b, int tolerance) {
  // The unreadable marker is rejected first, so its channel bytes can never fall within tolerance
  // of a real colour.
  if (c == platform::kInvalidColor) return false;
  return std::abs(platform::RedOf(c) - r) <= tolerance && std::abs(platform::GreenOf(c) - g) <= tolerance &&
         std::abs(platform::BlueOf(c) - b) <= tolerance;
}

bool IsTealMarkColor(platform::Color c) {
  for (const platform::Color teal : game::kTealMarks) {
    if (c == teal) return true;
  }
  return false;
}

bool PixelNear(platform::GameDesktop& desktop, platform::DeviceContext dc, int x, int y, int r, int g, int b,
               int tolerance) {
  return ColorNear(desktop.ReadPixel(dc, x, y), r, g, b, tolerance);
}

bool IsTealMarkPixel(platform::GameDesktop& desktop, platform::DeviceContext dc, int x, int y) {
  const platform::Color c = desktop.ReadPixel(dc, x, y);
  // The device context is traced through a pointer-sized integer cut to unsigned.
  DebugTrace("*********** HDC=%x , R=%d,G=%d,B=%d , x=%d,y=%d ***********\n",
             static_cast<unsigned>(static_cast<std::uintptr_t>(dc)), platform::RedOf(c), platform::GreenOf(c),
             platform::BlueOf(c), x, y);
  return IsTealMarkColor(c);
}
