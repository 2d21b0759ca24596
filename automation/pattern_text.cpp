/*
 * Parses colour-pattern text by hand, matching the lenient reading of atoi and "%X". Each token is
 * read from its start and stops at the first character that does not fit, so stray text never
 * causes a failure; it only ends the number.
 */
#include "automation/pattern_text.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Leading white space, an optional sign; `negative` tells which.
std::size_t SkipSpaceAndSign(std::string_view s, bool& negative) {
  std::size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  negative = i < s.size() && s[i] == '-';
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  return i;
}

int ParseDecimal(std::string_view s) {
  bool negative = false;
  std::int64_t value = 0;
  for (std::size_t i = SkipSpaceAndSign(s, negative); i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    value = value * 10 + (s[i] - '0');
    // Capping at INT_MAX + 1 while accumulating keeps long digit runs from overflowing. The cap
    // still lets "-2147483648" negate to INT_MIN, while a positive value at the cap becomes
    // INT_MAX at the end.
    if (value > std::int64_t{INT_MAX} + 1) value = std::int64_t{INT_MAX} + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

int ParseHex(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == '#' || s[i] == '\t' || s[i] == ' ')) ++i;
  s.remove_prefix(i);
  bool negative = false;
  i = SkipSpaceAndSign(s, negative);
  if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) i += 2;
  std::uint32_t value = 0;
  // Unsigned arithmetic wraps past eight digits and keeps the low 32 bits. A minus sign negates
  // modulo 2^32, and the cast to int gives the two's-complement value, so "-FFFFFF" reads
  // -16777215.
  for (; i < s.size() && HexDigit(s[i]) >= 0; ++i) value = value * 16 + static_cast<std::uint32_t>(HexDigit(s[i]));
  if (negative) value = 0u - value;
  return static_cast<int>(value);
}

}  // namespace

std::vector<int> ParsePatternNumbers(std::string_view text) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '|') {
      numbers.push_back(ParseDecimal(text.substr(start, i - start)));
      start = i + 1;
    } else if (text[i] == ',' || i + 1 == text.size()) {
      const std::size_t end = text[i] == ',' ? i : i + 1;
      numbers.push_back(ParseHex(text.substr(start, end - start)));
      start = i + 1;
    }
  }
  return numbers;
}

int ParsePatternColor(std::string_view text) { return ParseHex(text); }

int ToleranceFromSimilarity(float similarity) {
  const double tolerance = std::trunc((1.0 - static_cast<double>(similarity)) * 100.0);
  // The negated test also sends NaN to -1.
  if (!(tolerance >= -1.0)) return -1;
  // Values above 765, the largest three-channel distance (3 × 255), come from similarities below
  // about -6.65.
  if (tolerance > 765.0) return 765;
  return static_cast<int>(tolerance);
}
