/*
 * Turns simulated input entries into one text line each, and replays the key events in order to
 * find which keys would still be down.
 */
#include "platform/sim/input_log.h"

#include <cinttypes>
#include <cstdio>

namespace platform::sim {

std::string Describe(const InputEvent& e) {
  char line[160];
  const auto t = static_cast<unsigned long long>(e.time);
  switch (e.kind) {
    case InputEvent::Kind::kKey:
      std::snprintf(line, sizeof line, "%llu key %u scan 0x%02X flags %u extra %" PRIuPTR, t, e.vk, e.scan, e.flags,
                    e.extra);
      break;
    case InputEvent::Kind::kKeyMessage:
      std::snprintf(line, sizeof line, "%llu message 0x%04X vk %u lparam %" PRIdPTR, t, e.message, e.vk, e.lParam);
      break;
    case InputEvent::Kind::kCursor:
      std::snprintf(line, sizeof line, "%llu cursor %d,%d", t, e.cursor.x, e.cursor.y);
      break;
    case InputEvent::Kind::kMouseButton:
      std::snprintf(line, sizeof line, "%llu mouse 0x%04X", t, e.flags);
      break;
  }
  // Each kind fills only its own fields into the line, and the leading number is the entry's time.
  return line;
}

std::set<unsigned> KeysHeldDown(const std::vector<InputEvent>& log) {
  std::set<unsigned> held;
  for (const InputEvent& event : log) {
    if (event.kind != InputEvent::Kind::kKey) continue;
    // The set holds each key once, so several downs need only one up. An up for a key that is not
    // held does nothing.
    if (event.flags & kKeyEventUp) {
      held.erase(event.vk);
    } else {
      held.insert(event.vk);
    }
  }
  return held;
}

}  // namespace platform::sim
