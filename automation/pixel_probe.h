#pragma once
// Single-pixel probes of the game window.
#include "platform/game_desktop.h"

// The colour lies within the tolerance of (r, g, b) on each channel, bounds inclusive; a colour
// that could not be read never does.
bool ColorNear(platform::Color c, int r, int g, int b, int tolerance);
// The colour is exactly one of the three teal colours of the re-arm mark.
bool IsTealMarkColor(platform::Color c);

// The pixel lies within the tolerance of (r, g, b) on each channel, bounds inclusive.
// A pixel that cannot be read (outside the window or hidden) never matches.
bool PixelNear(platform::GameDesktop& desktop, platform::DeviceContext dc, int x, int y, int r, int g, int b,
               int tolerance);

// The pixel has exactly one of the three teal colours of the re-arm mark. Traces what it read.
bool IsTealMarkPixel(platform::GameDesktop& desktop, platform::DeviceContext dc, int x, int y);
