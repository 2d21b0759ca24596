#pragma once
// What the simulated desktop received as input, each entry stamped with the time it came.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/game_desktop.h"

namespace platform::sim {

struct InputEvent {
  enum class Kind { kKey, kKeyMessage, kCursor, kMouseButton };
  std::uint64_t time = 0;
  Kind kind = Kind::kKey;
  unsigned vk = 0;           // kKey, kKeyMessage
  unsigned scan = 0;         // kKey
  unsigned flags = 0;        // kKey: key event flags; kMouseButton: button flags
  std::uintptr_t extra = 0;  // kKey
  unsigned message = 0;      // kKeyMessage
  std::intptr_t lParam = 0;  // kKeyMessage
  Point cursor;              // kCursor
};

// One line per entry, for example "50 key 86 scan 0x2F flags 2 extra 0",
// "0 message 0x0100 vk 27 lparam 0", "5 cursor 600,170", "5 mouse 0x8002".
std::string Describe(const InputEvent& event);

// The keys whose last key event in the log went down: what the system would still hold down.
std::set<unsigned> KeysHeldDown(const std::vector<InputEvent>& log);

}  // namespace platform::sim
