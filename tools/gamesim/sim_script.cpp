/*
 * Turns script text into timed commands. ParseSimScript cuts the text into lines and skips blank
 * and "#" lines. It reads each remaining line's leading decimal time and hands the rest to
 * ParseSimCommand. That function takes words one at a time with NextWord, and the dance screen
 * needs one more word of arrow letters. Any word left over makes a line fail, and one bad line
 * fails the whole script.
 */
#include "tools/gamesim/sim_script.h"

#include <algorithm>
#include <charconv>

#include "automation/game_facts.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string_view NextWord(std::string_view& s) {
  s = Trim(s);
  // find_first_of gives npos when there is no blank, and min clamps that to the end of the text.
  const std::size_t end = std::min(s.find_first_of(" \t"), s.size());
  const std::string_view word = s.substr(0, end);
  s.remove_prefix(end);
  return word;
}

// U, D, L, R (either case) as the arrow codes 1 to 4.
std::optional<std::vector<int>> ParseArrows(std::string_view letters) {
  constexpr std::string_view kLetters = "UDLR";
  std::vector<int> arrows;
  for (const char c : letters) {
    const std::size_t found = kLetters.find(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    if (found == std::string_view::npos) return std::nullopt;
    // The code is the letter's index in "UDLR" plus game::kUp. For example, "uL" gives kUp and kUp
    // + 2.
    arrows.push_back(static_cast<int>(found) + game::kUp);
  }
  return arrows;
}

}  // namespace

std::optional<SimCommand> ParseSimCommand(std::string_view text) {
  const std::string_view verb = NextWord(text);
  SimCommand command;
  if (verb == "quit") {
    command.kind = SimCommand::Kind::kQuit;
  } else if (verb == "front") {
    command.kind = SimCommand::Kind::kFront;
  } else if (verb == "screen") {
    const std::optional<Screen> screen = ScreenNamed(NextWord(text));
    if (!screen) return std::nullopt;
    command.screen = *screen;
    if (*screen == Screen::kDance) {
      // An empty word gives an empty arrow list, so "screen dance" with no letters is accepted.
      std::optional<std::vector<int>> arrows = ParseArrows(NextWord(text));
      if (!arrows) return std::nullopt;
      command.arrows = std::move(*arrows);
    }
  } else {
    return std::nullopt;
  }
  // Trailing words are refused, so "front now" fails.
  if (!Trim(text).empty()) return std::nullopt;
  return command;
}

std::optional<std::vector<ScriptStep>> ParseSimScript(std::string_view text) {
  std::vector<ScriptStep> steps;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view line = Trim(text.substr(0, end));
    // min keeps the cut within the text when the last line has no newline.
    text.remove_prefix(std::min(end + 1, text.size()));
    if (line.empty() || line.front() == '#') continue;
    const std::string_view at = NextWord(line);
    ScriptStep step;
    // from_chars into an unsigned value refuses a sign. The check on rest also refuses "100ms".
    const auto [rest, error] = std::from_chars(at.data(), at.data() + at.size(), step.at);
    if (error != std::errc() || rest != at.data() + at.size()) return std::nullopt;
    std::optional<SimCommand> command = ParseSimCommand(line);
    if (!command) return std::nullopt;
    step.command = std::move(*command);
    steps.push_back(std::move(step));
  }
  // A stable sort keeps steps that share a time in the order they appear in the file.
  std::stable_sort(steps.begin(), steps.end(), [](const ScriptStep& a, const ScriptStep& b) { return a.at < b.at; });
  return steps;
}
