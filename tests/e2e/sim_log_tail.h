#pragma once
// The simulated game's log read as it grows: each poll parses only the lines added since the last,
// so a run of many thousand records waits cheaply.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tools/gamesim/log_record.h"

class SimLogTail {
 public:
  explicit SimLogTail(std::string path) : path_(std::move(path)) {}

  // Every record so far, the new ones read first.
  const std::vector<LogRecord>& Records();
  // The first record from `from` on that satisfies the condition, within the time-out.
  bool WaitFor(std::size_t from, const std::function<bool(const LogRecord&)>& condition, DWORD milliseconds);
  // Records from `from` on that satisfy the condition.
  std::size_t Count(std::size_t from, const std::function<bool(const LogRecord&)>& condition);

 private:
  std::string path_;
  std::uint64_t offset_ = 0;
  std::vector<LogRecord> records_;
};
