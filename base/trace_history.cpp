/*
 * Keeps the last 32 traces in a mutex-guarded ring of strings: RememberTrace fills it and
 * RecentTraces copies it out, oldest first.
 */
#include "base/trace_history.h"

#include <array>
#include <mutex>

namespace {

struct History {
  std::mutex lock;
  std::array<std::string, kTraceHistoryLength> slots;
  // The total number of traces ever kept; its value modulo the length picks the slot, so it is
  // never reset.
  std::size_t written = 0;
};

History& TheHistory() {
  static History history;
  return history;
}

}  // namespace

void RememberTrace(const char* text) {
  History& history = TheHistory();
  const std::lock_guard<std::mutex> hold(history.lock);
  history.slots[history.written % kTraceHistoryLength] = text;
  ++history.written;
}

std::vector<std::string> RecentTraces() {
  History& history = TheHistory();
  std::unique_lock<std::mutex> hold(history.lock, std::try_to_lock);
  if (!hold.owns_lock()) return {};
  std::vector<std::string> traces;
  // Example: after 40 traces, first is 8, and indices 8 to 39 read slots 8 to 31 and then 0 to 7.
  const std::size_t first = history.written > kTraceHistoryLength ? history.written - kTraceHistoryLength : 0;
  for (std::size_t i = first; i < history.written; ++i) traces.push_back(history.slots[i % kTraceHistoryLength]);
  return traces;
}
