#pragma once
// The simulated game's log of a soak run counted against the screens it showed: each room got its
// ready keys, each race start exactly one boost, each dance strip its arrows in order.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/gamesim/log_record.h"

struct SoakTally {
  int rooms = 0;
  int readies = 0;  // rooms that got the player ready
  int starts = 0;
  int boosts = 0;  // starts that got exactly one boost, held about three seconds
  int dances = 0;
  int dancesTyped = 0;             // dance strips typed in order, nothing more
  std::uint64_t shortestHold = 0;  // of the boosts counted, in milliseconds
  std::uint64_t longestHold = 0;
  std::vector<std::string> misses;  // one line per screen a feature missed, with its time
};

constexpr std::uint64_t kShortestBoostHold = 2900;

// `strips` holds, per dance screen shown in order, the virtual keys the strip asks for.
SoakTally TallySoak(const std::vector<LogRecord>& records, const std::vector<std::vector<unsigned>>& strips);
