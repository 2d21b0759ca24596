#pragma once
// The simulated game window's sizes, from which every screen places what the tool reads.
#include "platform/game_desktop.h"

struct ScreenFrame {
  platform::Rect outer;  // screen coordinates
  int clientWidth = 0;
  int clientHeight = 0;
  platform::Point clientOffset;  // client area's top-left corner minus the outer one
  bool windows7 = false;         // the tool's frame allowance on this system
};
