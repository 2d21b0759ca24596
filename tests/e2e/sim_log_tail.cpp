/*
 * Tails a growing log file. Each Records call reads from the byte offset reached last time, parses
 * only the complete lines and appends their records to a kept vector. Count and WaitFor call
 * Records, so every check sees the newest records, and `from` indexes into all records collected
 * so far.
 */
#include "tests/e2e/sim_log_tail.h"

#include <fstream>
#include <iterator>

const std::vector<LogRecord>& SimLogTail::Records() {
  std::ifstream file(path_, std::ios::binary);
  file.seekg(static_cast<std::streamoff>(offset_));
  const std::string added{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::size_t start = 0;
  // Only whole lines: a line still being written is read at the next poll.
  for (std::size_t end = added.find('\n'); end != std::string::npos; end = added.find('\n', start)) {
    std::string line = added.substr(start, end - start);
    // A CR before the line end is dropped. A line that does not parse is skipped but still
    // consumed.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (auto record = ParseLogRecord(line)) records_.push_back(std::move(*record));
    start = end + 1;
  }
  // For example, added bytes "a\nb" parse "a" and advance the offset by 2, so "b" is read again
  // next time. A missing file reads as nothing and changes nothing.
  offset_ += start;
  return records_;
}

bool SimLogTail::WaitFor(std::size_t from, const std::function<bool(const LogRecord&)>& condition, DWORD milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    // The condition is checked before the deadline, so even a zero time-out checks once.
    if (Count(from, condition) > 0) return true;
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
}

std::size_t SimLogTail::Count(std::size_t from, const std::function<bool(const LogRecord&)>& condition) {
  const std::vector<LogRecord>& records = Records();
  std::size_t count = 0;
  for (std::size_t i = from; i < records.size(); ++i) count += condition(records[i]) ? 1 : 0;
  return count;
}
