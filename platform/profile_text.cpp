/*
 * Splits a file image into classified Line records that hold byte offsets into the text. Lookups
 * find the first matching section header, then the first matching entry before the next header.
 * Reads return that entry's value without its quotes. Writes build a new image by splicing at
 * those offsets, so bytes outside the edited or inserted line are copied unchanged.
 */
#include "platform/profile_text.h"

#include <cstdint>
#include <vector>

namespace profile_text {
namespace {

enum class LineKind { Blank, Comment, Section, Entry, Other };

// One line of the file image: [begin, contentEnd) is the text, [contentEnd, end) its line end.
struct Line {
  std::size_t begin = 0;
  std::size_t contentEnd = 0;
  std::size_t end = 0;
  LineKind kind = LineKind::Other;
  // Name and value are views into the text passed to SplitLines, so the lines stay valid only
  // while that text lives.
  std::string_view name;   // section name or key, trimmed
  std::string_view value;  // entry value, trimmed, quotes still on
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool IsGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-insensitive for ASCII letters; both bytes of a GBK character must match exactly,
// so a trail byte that looks like a letter is never folded.
bool NamesEqual(std::string_view a, std::string_view b) {
  // A lead byte in 0x81..0xFE with a byte after it is compared as a pair. Example: "Ab" equals
  // "aB", but a letter-like trail byte must match exactly.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (IsGbkLeadByte(static_cast<unsigned char>(a[i])) && i + 1 < a.size()) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (AsciiLower(a[i]) != AsciiLower(b[i])) {
      return false;
    }
  }
  return true;
}

// The order decides the kind: ';' wins over '=', and '[' needs a ']' to make a header. A line with
// none of these is Other and is never matched. Example: "[Main] x" becomes section "Main".
void Classify(std::string_view text, Line& line) {
  const std::string_view content = Trim(text.substr(line.begin, line.contentEnd - line.begin));
  if (content.empty()) {
    line.kind = LineKind::Blank;
  } else if (content.front() == ';') {
    line.kind = LineKind::Comment;
  } else if (content.front() == '[' && content.find(']') != std::string_view::npos) {
    line.kind = LineKind::Section;
    line.name = Trim(content.substr(1, content.find(']') - 1));
  } else if (const auto eq = content.find('='); eq != std::string_view::npos) {
    line.kind = LineKind::Entry;
    line.name = Trim(content.substr(0, eq));
    line.value = Trim(content.substr(eq + 1));
  }
}

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;  // a UTF-8 byte order mark is not part of the first line
  while (pos < text.size()) {
    Line line;
    line.begin = pos;
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') ++pos;
    line.contentEnd = pos;
    // CR LF, a lone CR and a lone LF each end one line. A final line end starts no empty extra
    // line.
    if (pos < text.size() && text[pos] == '\r') ++pos;
    if (pos < text.size() && text[pos] == '\n') ++pos;
    line.end = pos;
    Classify(text, line);
    lines.push_back(line);
  }
  return lines;
}

// The first section of a name: its header line and the line after its last entry.
struct SectionRange {
  std::size_t header;
  std::size_t last;
};

std::optional<SectionRange> FindSection(const std::vector<Line>& lines, std::string_view section) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != LineKind::Section || !NamesEqual(lines[i].name, section)) continue;
    std::size_t last = i + 1;
    while (last < lines.size() && lines[last].kind != LineKind::Section) ++last;
    return SectionRange{i, last};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindEntry(const std::vector<Line>& lines, SectionRange range, std::string_view key) {
  for (std::size_t i = range.header + 1; i < range.last; ++i) {
    if (lines[i].kind == LineKind::Entry && NamesEqual(lines[i].name, key)) return i;
  }
  return std::nullopt;
}

std::string_view Unquote(std::string_view value) {
  // Only one pair is removed, and both ends must be the same quote character. "''x''" gives "'x'",
  // and "'x\"" stays as it is.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool EndsWithLineEnd(std::string_view text) { return !text.empty() && (text.back() == '\n' || text.back() == '\r'); }

}  // namespace

std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key) {
  const std::vector<Line> lines = SplitLines(text);
  const auto range = FindSection(lines, section);
  if (!range) return std::nullopt;
  const auto entry = FindEntry(lines, *range, key);
  if (!entry) return std::nullopt;
  return std::string(Unquote(lines[*entry].value));
}

std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value) {
  const std::vector<Line> lines = SplitLines(text);
  std::string result;
  const auto range = FindSection(lines, section);
  if (!range) {
    result.assign(text);
    // An empty file gives "[S]\r\nK=V\r\n". A last line without a line end gets CR LF first.
    if (!result.empty() && !EndsWithLineEnd(result)) result += "\r\n";
    result.append("[").append(section).append("]\r\n");
    result.append(key).append("=").append(value).append("\r\n");
    return result;
  }
  if (const auto entry = FindEntry(lines, *range, key)) {
    const Line& line = lines[*entry];
    result.assign(text.substr(0, line.begin));
    // Blanks before the key and around '=' are not kept, but the line's own line end is.
    result.append(line.name).append("=").append(value);  // the key keeps the file's spelling
    result.append(text.substr(line.contentEnd));
    return result;
  }
  std::size_t after = range->header;  // the new key follows the section's last non-blank line
  for (std::size_t i = range->header + 1; i < range->last; ++i) {
    if (lines[i].kind != LineKind::Blank) after = i;
  }
  const Line& anchor = lines[after];
  result.assign(text.substr(0, anchor.end));
  // A last line without a line end gets CR LF first. Example: "[S]\r\na=1" with b=2 gives
  // "[S]\r\na=1\r\nb=2\r\n".
  if (anchor.end == anchor.contentEnd) result += "\r\n";
  result.append(key).append("=").append(value).append("\r\n");
  result.append(text.substr(anchor.end));
  return result;
}

unsigned ParseProfileInt(std::string_view value) {
  std::size_t i = 0;
  // Digits stop at the first non-digit, and the result wraps: "12ab" gives 12, "-5" gives
  // 0xFFFFFFFB, "4294967296" gives 0 and "" gives 0.
  const bool negative = !value.empty() && value[0] == '-';
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) i = 1;
  std::uint32_t number = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    number = number * 10u + static_cast<std::uint32_t>(value[i] - '0');
  }
  return negative ? 0u - number : number;
}

}  // namespace profile_text
