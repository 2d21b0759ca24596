#pragma once
// One line of the simulated game's log: "t=<ms> <event> name=value ...". A field named "text"
// comes last and runs to the end of the line, spaces and all.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct LogRecord {
  std::uint64_t time = 0;
  std::string event;
  std::vector<std::pair<std::string, std::string>> fields;

  // The value of the field, empty when it is missing.
  std::string Field(std::string_view name) const;
};

std::string FormatLogRecord(const LogRecord& record);
std::optional<LogRecord> ParseLogRecord(std::string_view line);
