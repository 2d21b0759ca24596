#pragma once
// The sizes of a real window as the simulated game's screens need them.
#include <windows.h>

#include "tools/gamesim/screen_frame.h"

ScreenFrame FrameOfWindow(HWND window);
