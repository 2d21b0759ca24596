/*
 * Walks the simulated game's records in order and judges each room, race start and dance screen by
 * the stretch of records up to the next screen that ends it. A room needs a ready event. A start
 * needs exactly the injected up-arrow events up, down, up, with a hold of at least
 * kShortestBoostHold. A dance needs its injected key-downs to equal the strip given for that
 * dance. Only key records with src=injected count. Each failed screen adds a line to misses naming
 * the screen, its time and what was seen.
 */
#include "tests/e2e/soak_tally.h"

#include <algorithm>
#include <cstddef>

#include "automation/game_facts.h"

namespace {

// The word after a space: kept apart from operator+ on temporaries, which GCC 12 warns of wrongly.
void Append(std::string& text, const std::string& word) {
  text += ' ';
  text += word;
}

bool IsScreen(const LogRecord& r) { return r.event == "screen"; }

bool IsInjectedKey(const LogRecord& r) { return r.event == "key" && r.Field("src") == "injected"; }

bool IsScreenOutside(const LogRecord& r, const std::vector<std::string>& within) {
  return IsScreen(r) && std::find(within.begin(), within.end(), r.Field("name")) == within.end();
}

// The end of the stretch that began at `at`: the next screen that is none of `within`.
std::size_t StretchEnd(const std::vector<LogRecord>& records, std::size_t at, const std::vector<std::string>& within) {
  // The scan starts after `at`, so the screen at `at` never ends its own stretch. If no ending
  // screen is found, the stretch runs to the last record. For example, with within {"start",
  // "race", "rearm"}, the sequence start, race, rearm, dance ends at the dance.
  std::size_t end = at + 1;
  while (end < records.size() && !IsScreenOutside(records[end], within)) ++end;
  return end;
}

std::string Miss(const char* what, const LogRecord& shown, const std::string& detail) {
  return std::string(what) + " at t=" + std::to_string(shown.time) + " ms: " + detail;
}

bool GotReady(const std::vector<LogRecord>& records, std::size_t at) {
  // The ready screen is allowed inside the stretch, so a ready event logged after it still counts.
  // The search is for the ready event, not the ready screen.
  const std::size_t end = StretchEnd(records, at, {"ready"});
  return std::any_of(records.begin() + static_cast<std::ptrdiff_t>(at),
                     records.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const LogRecord& r) { return r.event == "ready"; });
}

// The injected up-arrow events from the start marks to the next room or dance: key-up, key-down,
// key-up, the hold between the last two. Zero when they are anything else.
std::uint64_t BoostHold(const std::vector<LogRecord>& records, std::size_t at, std::string& detail) {
  const std::size_t end = StretchEnd(records, at, {"start", "race", "rearm"});
  std::vector<const LogRecord*> up;
  detail = "up-arrow events:";
  for (std::size_t i = at; i < end; ++i) {
    if (!IsInjectedKey(records[i]) || records[i].Field("vk") != std::to_string(game::kVkUp)) continue;
    up.push_back(&records[i]);
    Append(detail, records[i].Field("dir"));
  }
  if (up.empty()) detail += " none";
  const bool shape =
      up.size() == 3 && up[0]->Field("dir") == "up" && up[1]->Field("dir") == "down" && up[2]->Field("dir") == "up";
  // Any other shape returns 0, which is below kShortestBoostHold and so counts as a miss.
  if (!shape) return 0;
  const std::uint64_t hold = up[2]->time - up[1]->time;
  detail += ", held " + std::to_string(hold) + " ms";
  return hold;
}

bool DanceTyped(const std::vector<LogRecord>& records, std::size_t at, const std::vector<unsigned>& strip,
                std::string& detail) {
  // An empty list ends the stretch at the next screen of any name.
  const std::size_t end = StretchEnd(records, at, {});
  std::vector<unsigned> typed;
  for (std::size_t i = at; i < end; ++i) {
    if (IsInjectedKey(records[i]) && records[i].Field("dir") == "down") {
      typed.push_back(static_cast<unsigned>(std::stoul(records[i].Field("vk"))));
    }
  }
  detail = "typed";
  for (const unsigned vk : typed) Append(detail, std::to_string(vk));
  detail += ", wanted";
  for (const unsigned vk : strip) Append(detail, std::to_string(vk));
  // The strip must match exactly: a key in another order, a missing key or an extra key fails.
  return typed == strip;
}

}  // namespace

SoakTally TallySoak(const std::vector<LogRecord>& records, const std::vector<std::vector<unsigned>>& strips) {
  SoakTally tally;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // Screens other than room, start and dance are ignored here, as are all records that are not
    // screens.
    if (!IsScreen(records[i])) continue;
    const std::string name = records[i].Field("name");
    std::string detail;
    if (name == "room") {
      ++tally.rooms;
      if (GotReady(records, i)) {
        ++tally.readies;
      } else {
        tally.misses.push_back(Miss("room", records[i], "no ready keys"));
      }
    } else if (name == "start") {
      ++tally.starts;
      const std::uint64_t hold = BoostHold(records, i, detail);
      if (hold >= kShortestBoostHold) {
        ++tally.boosts;
        // The first boost sets the shortest hold directly; starting from 0, std::min would always
        // keep 0.
        tally.shortestHold = tally.boosts == 1 ? hold : std::min(tally.shortestHold, hold);
        tally.longestHold = std::max(tally.longestHold, hold);
      } else {
        tally.misses.push_back(Miss("start", records[i], detail));
      }
    } else if (name == "dance") {
      const std::size_t index = static_cast<std::size_t>(tally.dances++);
      // Dances beyond the given strips compare against an empty strip, which only a dance with no
      // injected key-downs matches.
      const std::vector<unsigned> strip = index < strips.size() ? strips[index] : std::vector<unsigned>{};
      if (DanceTyped(records, i, strip, detail)) {
        ++tally.dancesTyped;
      } else {
        tally.misses.push_back(Miss("dance", records[i], detail));
      }
    }
  }
  return tally;
}
