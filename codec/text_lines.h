#pragma once
// A text's lines, each without its "\n" or "\r\n", for the small line-based files the tool reads.
#include <string_view>
#include <vector>

struct TextLines {
  std::vector<std::string_view> lines;
  // False when the last line has no line end (a text cut short, or one written without it).
  bool lastEnded = true;
};

inline TextLines SplitLines(std::string_view text) {
  TextLines split;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    split.lines.push_back(line);
    split.lastEnded = end != std::string_view::npos;
    text.remove_prefix(split.lastEnded ? end + 1 : text.size());
  }
  return split;
}
