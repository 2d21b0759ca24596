/*
 * Captures a rectangle of a window's client area and searches it for a colour pattern, answering
 * in text with client coordinates.
 */
#include "automation/find_color_pattern.h"

#include <cstdio>

#include "automation/pattern_search.h"
#include "automation/pattern_text.h"

std::optional<CapturedArea> CaptureClientArea(platform::GameDesktop& desktop, platform::WindowHandle window,
                                              const platform::Rect& area) {
  // Empty or inverted rectangles give nothing without asking the desktop.
  if (area.Width() <= 0 || area.Height() <= 0) return std::nullopt;
  CapturedArea captured;
  if (!desktop.CaptureClient(window, area, captured.pixels)) return std::nullopt;
  captured.width = area.Width();
  captured.height = area.Height();
  // A capture whose pixel count is not width times height is refused, so index arithmetic on the
  // result stays within the pixels.
  if (captured.pixels.size() != static_cast<std::size_t>(captured.width) * static_cast<std::size_t>(captured.height)) {
    return std::nullopt;
  }
  return captured;
}

std::string FindColorPattern(platform::GameDesktop& desktop, platform::WindowHandle window, int left, int top,
                             int right, int bottom, const char* anchorColor, const char* offsets, float similarity) {
  const std::optional<CapturedArea> area = CaptureClientArea(desktop, window, {left, top, right, bottom});
  // Three text answers: "re NULL" when the capture fails, "-1|-1" for no match, otherwise "x|y".
  if (!area) return "re NULL";
  const ColorPattern pattern = MakeColorPattern(ParsePatternColor(anchorColor), ParsePatternNumbers(offsets),
                                                ToleranceFromSimilarity(similarity));
  const std::int64_t found = FindPatternIndex(area->pixels, area->width, area->height, pattern);
  if (found < 0) return "-1|-1";
  char answer[32];
  // Row-major index to coordinates: width 100, found 250, left 10 and top 20 give "60|22".
  std::snprintf(answer, sizeof answer, "%d|%d", static_cast<int>(found % area->width) + left,
                static_cast<int>(found / area->width) + top);
  return answer;
}
