#pragma once
// The DPI a window is drawn for: its monitor's for a per-monitor aware window, the system's for a
// system-aware one, 96 for an unaware one (which Windows stretches).
#include <windows.h>

int WindowDpi(HWND window);

// A rectangle of the design at dpi, each edge scaled on its own.
RECT ScaledDesignRect(const RECT& design, int dpi);
