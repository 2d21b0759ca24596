/*
 * Splits at each line feed; once start passes the last byte the loop ends, so a final line feed
 * adds no empty line.
 */
#include "net/form_transport.h"

std::vector<std::string> AnswerLines(const std::string& answer) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < answer.size()) {
    std::size_t end = answer.find('\n', start);
    if (end == std::string::npos) end = answer.size();
    std::string line = answer.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}
