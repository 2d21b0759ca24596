#pragma once
// Commands of the simulated game, from its script or from a test:
//   screen <blank|room|ready|start|race|rearm>   screen dance <arrows, e.g. ULDR>   front   quit
// A script is lines "<milliseconds after start> <command>"; "#" starts a comment line.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "tools/gamesim/game_screens.h"

struct SimCommand {
  enum class Kind { kScreen, kFront, kQuit };
  Kind kind = Kind::kScreen;
  Screen screen = Screen::kBlank;
  std::vector<int> arrows;
};

std::optional<SimCommand> ParseSimCommand(std::string_view text);

struct ScriptStep {
  std::uint64_t at = 0;
  SimCommand command;
};

// The steps in order of time; nothing when a line is not a step.
std::optional<std::vector<ScriptStep>> ParseSimScript(std::string_view text);
