/*
 * Builds a SimOptions from the command line, starting from its defaults. Arguments are read as
 * name and value pairs, and each option overwrites its field. --size keeps the left and top
 * corner, and --pos keeps the width and height, so the two give the same rectangle in either
 * order. For example, --size 800x600 --pos 10,20 gives {10, 20, 810, 620}.
 */
#include "tools/gamesim/sim_options.h"

#include <cstdio>

namespace {

// The trailing %c only matches when text follows the second number. A value like "800x600px"
// therefore converts 3 items and is refused, and "800x" converts only 1.
bool ReadPair(const std::string& text, const char* format, int& a, int& b) {
  char rest = 0;
  return std::sscanf(text.c_str(), format, &a, &b, &rest) == 2;
}

}  // namespace

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args) {
  SimOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Every option takes a value, so a name given last on its own fails the whole parse.
    if (i + 1 >= args.size()) return std::nullopt;
    const std::string& value = args[++i];
    if (name == "--size") {
      int width = 0;
      int height = 0;
      if (!ReadPair(value, "%dx%d%c", width, height) || width <= 0 || height <= 0) return std::nullopt;
      options.outer.right = options.outer.left + width;
      options.outer.bottom = options.outer.top + height;
    } else if (name == "--pos") {
      int x = 0;
      int y = 0;
      if (!ReadPair(value, "%d,%d%c", x, y)) return std::nullopt;
      options.outer = {x, y, x + options.outer.Width(), y + options.outer.Height()};
    } else if (name == "--log") {
      options.logPath = value;
    } else if (name == "--script") {
      options.scriptPath = value;
    } else if (name == "--dpi") {
      if (value != "aware" && value != "unaware") return std::nullopt;
      options.dpiAware = value == "aware";
    } else if (name == "--screen") {
      options.firstCommand = "screen " + value;
      // The arrows are an optional second word. It is taken only when the next argument does not
      // begin with "--".
      if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) options.firstCommand += " " + args[++i];
    } else {
      return std::nullopt;
    }
  }
  return options;
}
