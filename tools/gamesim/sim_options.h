#pragma once
// Command line of the simulated game:
//   gamesim [--size WxH] [--pos X,Y] [--log FILE] [--script FILE] [--screen NAME [ARROWS]]
//           [--dpi aware|unaware]
// A game that is not DPI aware draws as at 100 % and the system enlarges its window at a higher
// display scaling; by default the game is per-monitor DPI aware and draws in real pixels.
#include <optional>
#include <string>
#include <vector>

#include "platform/game_desktop.h"

struct SimOptions {
  platform::Rect outer{0, 0, 1040, 806};
  std::string logPath;
  std::string scriptPath;
  std::string firstCommand = "screen room";
  bool dpiAware = true;
};

// Nothing when an option is unknown, lacks its value or has a malformed one.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args);
