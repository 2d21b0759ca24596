/*
 * Reads a pattern search's text answer back into a point, strictly: each side of the first bar
 * must be a whole decimal number.
 */
#include "automation/pattern_answer.h"

#include <charconv>

namespace {

// The whole text as one decimal number with an optional minus sign.
std::optional<int> WholeNumber(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars takes no plus sign or white space and stops before trailing text, so " 12" and
  // "12px" are refused. An empty side or an out-of-range value is refused as well.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

std::optional<platform::Point> PatternHit(std::string_view answer) {
  const std::size_t bar = answer.find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  const std::optional<int> x = WholeNumber(answer.substr(0, bar));
  const std::optional<int> y = WholeNumber(answer.substr(bar + 1));
  // Only the pair -1, -1 is a miss; "-1|5" is kept as a point. "re NULL" has no bar and was
  // already refused.
  if (!x || !y || (*x == -1 && *y == -1)) return std::nullopt;
  return platform::Point{*x, *y};
}
