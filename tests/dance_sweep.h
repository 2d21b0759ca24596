#pragma once
// The dance's sweep over the strip of the game window: the search window creeps along the strip,
// each miss is searched twice, each hit moves the window on by about one icon. The arrow codes
// in the order read.
#include <vector>

#include "automation/find_color_pattern.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"

inline std::vector<int> SweepDanceStrip(platform::GameDesktop& desktop, platform::WindowHandle game) {
  const int sizeClass = GameSizeClass(desktop, game);
  const game::DanceStrip& d = game::kDanceStrips[sizeClass - 1];
  int left = d.strip.left;
  int right = left + d.windowWidth;
  const int bottom = d.strip.bottom - game::kDanceWindowBottomGap;
  bool retry = true;
  std::vector<int> found;
  while (right < d.strip.right + 20) {
    int code = 0;
    for (const game::ArrowPattern& p : game::ArrowPatterns(sizeClass)) {
      if (FindColorPattern(desktop, game, left, d.strip.top, right, bottom, p.anchor, p.offsets,
                           game::kDanceSimilarity) != "-1|-1") {
        code = p.code;
        break;
      }
    }
    int step = 0;
    if (code == 0) {
      retry = !retry;
      step = retry ? d.stepNothing : 0;
    } else {
      retry = true;
      found.push_back(code);
      step = code <= game::kDown ? d.stepUpDown : d.stepLeftRight;
    }
    left += step;
    right += step;
  }
  return found;
}
