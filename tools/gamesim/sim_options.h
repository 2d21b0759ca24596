#pragma once
// Command line of the simulated game:
//   gamesim [--size WxH] [--pos X,Y] [--log FILE] [--script FILE] [--screen NAME [ARROWS]]
#include <optional>
#include <string>
#include <vector>

#include "platform/game_desktop.h"

struct SimOptions {
  platform::Rect outer{0, 0, 1040, 806};
  std::string logPath;
  std::string scriptPath;
  std::string firstCommand = "screen room";
};

// Nothing when an option is unknown, lacks its value or has a malformed one.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args);
