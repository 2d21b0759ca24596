#pragma once
// Arrow icons of the dance screen: each drawn from the first pattern of its direction in the
// size class's table, spaced along the strip so that the dance's sweep reads them in order.
#include <span>
#include <vector>

#include "tools/gamesim/canvas.h"
#include "tools/gamesim/screen_frame.h"

struct DanceIcon {
  int code;                // 1 up, 2 down, 3 left, 4 right
  platform::Point anchor;  // client coordinates of the pattern's anchor
};

// The icons that fit into the strip, in order; codes outside 1 to 4 are skipped.
std::vector<DanceIcon> LayOutDanceIcons(const ScreenFrame& frame, std::span<const int> arrows);

void DrawDanceIcon(Canvas& canvas, int sizeClass, const DanceIcon& icon);
