/*
 * Formats log records and parses them back; Field looks up a value by name. ParseLogRecord reads
 * the time after "t=" and the event up to the next space. It then reads name=value pairs separated
 * by spaces, where a value ends at the next space except for "text", which takes the rest of the
 * line. Any malformed part makes the whole parse fail.
 */
#include "tools/gamesim/log_record.h"

#include <charconv>

// With duplicate names, the first match wins.
std::string LogRecord::Field(std::string_view name) const {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return {};
}

std::string FormatLogRecord(const LogRecord& record) {
  std::string line = "t=" + std::to_string(record.time) + " " + record.event;
  for (const auto& [key, value] : record.fields) line += " " + key + "=" + value;
  return line;
}

std::optional<LogRecord> ParseLogRecord(std::string_view line) {
  if (!line.starts_with("t=")) return std::nullopt;
  LogRecord record;
  const char* end = line.data() + line.size();
  const auto [rest, error] = std::from_chars(line.data() + 2, end, record.time);
  // The time must be digits followed by a space, so "t=12" alone or "t=x key" fails.
  if (error != std::errc() || rest == end || *rest != ' ') return std::nullopt;
  line.remove_prefix(static_cast<std::size_t>(rest - line.data()) + 1);
  const std::size_t eventEnd = line.find(' ');
  record.event = line.substr(0, eventEnd);
  if (record.event.empty()) return std::nullopt;
  line = eventEnd == std::string_view::npos ? std::string_view() : line.substr(eventEnd + 1);
  while (!line.empty()) {
    const std::size_t equals = line.find('=');
    // A pair with no '=' or an empty name fails. "t=5 key vk=38 src=sent" gives the fields vk=38
    // and src=sent.
    if (equals == std::string_view::npos || equals == 0) return std::nullopt;
    const std::string_view key = line.substr(0, equals);
    // Everything after "text=", including spaces and further '=' signs, belongs to that one value.
    const std::size_t valueEnd = key == "text" ? std::string_view::npos : line.find(' ', equals);
    const std::string_view value =
        valueEnd == std::string_view::npos ? line.substr(equals + 1) : line.substr(equals + 1, valueEnd - equals - 1);
    record.fields.emplace_back(key, value);
    line = valueEnd == std::string_view::npos ? std::string_view() : line.substr(valueEnd + 1);
  }
  return record;
}
