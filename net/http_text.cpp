/*
 * Small ASCII string helpers for the HTTP code: trimming, lower-casing, bounded substrings and an
 * atoi-style number reader that saturates instead of overflowing.
 */
#include "net/http_text.h"

#include <limits>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string Trimmed(const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && IsSpace(text[end - 1])) --end;
  std::size_t start = 0;
  while (start < end && IsSpace(text[start])) ++start;
  return text.substr(start, end - start);
}

std::string TrimmedLeft(const std::string& text) {
  std::size_t start = 0;
  while (start < text.size() && IsSpace(text[start])) ++start;
  return text.substr(start);
}

std::string Lowered(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::string Mid(const std::string& text, std::size_t start, std::size_t length) {
  // This guard matters because substr throws when start exceeds the size.
  return start >= text.size() ? std::string() : text.substr(start, length);
}

std::int64_t LeadingNumber(const std::string& text) {
  // Digits are added only while the value is below kLimit, so value * 10 + 9 stays inside int64;
  // later digits are ignored.
  constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max() / 10 - 1;
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  // At most one sign is read; a second sign stops the digits, giving 0.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (value < kLimit) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}
