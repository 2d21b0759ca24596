/*
 * Draws the arrow icons of the simulated dance strip from the game's arrow patterns. Each
 * pattern's anchor and offset points become coloured dots. LayOutDanceIcons places one icon per
 * arrow code along the strip for the frame's size class. DrawDanceIcon paints a round backdrop,
 * then a filled arrow, then the pattern's exact dots on top, so those dots keep their own colours
 * where the arrow covers them.
 */
#include "tools/gamesim/dance_icons.h"

#include <algorithm>
#include <cstdlib>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/pattern_text.h"

namespace {

constexpr platform::Color kIconBackdrop = platform::MakeColor(58, 36, 96);

struct PatternDot {
  int dx;
  int dy;
  platform::Color color;
};

// Anchor first, then the offset points of the first pattern of that direction.
std::vector<PatternDot> IconDots(int sizeClass, int code) {
  std::vector<PatternDot> dots;
  for (const game::ArrowPattern& pattern : game::ArrowPatterns(sizeClass)) {
    if (pattern.code != code) continue;
    dots.push_back({0, 0, platform::ColorOfPattern(ParsePatternColor(pattern.anchor))});
    const std::vector<int> numbers = ParsePatternNumbers(pattern.offsets);
    // Offsets are read as dx, dy, colour triples; a trailing incomplete triple is ignored.
    for (std::size_t k = 0; k + 2 < numbers.size(); k += 3) {
      dots.push_back({numbers[k], numbers[k + 1], platform::ColorOfPattern(numbers[k + 2])});
    }
    // Only the first pattern carrying the code is used.
    break;
  }
  return dots;
}

platform::Rect Extent(const std::vector<PatternDot>& dots) {
  // The extent starts as an empty rectangle at the origin, so it always covers the anchor. Each
  // dot widens it by one pixel on every side.
  platform::Rect r{};
  for (const PatternDot& d : dots) {
    r = {std::min(r.left, d.dx - 1), std::min(r.top, d.dy - 1), std::max(r.right, d.dx + 1),
         std::max(r.bottom, d.dy + 1)};
  }
  return r;
}

// An arrow whose tip is the anchor and whose axis runs to the first point: a head out to the two
// wing points, then a stem.
void FillArrow(Canvas& canvas, platform::Point anchor, const std::vector<PatternDot>& dots) {
  // Callers make sure there are at least four dots: the anchor, the axis point and two wing
  // points.
  const PatternDot& axis = dots[1];
  const int ux = axis.dx > 0 ? 1 : axis.dx < 0 ? -1 : 0;
  // A nonzero dx makes the axis horizontal; otherwise it is vertical and points along dy's sign.
  const int uy = ux != 0 ? 0 : axis.dy > 0 ? 1 : -1;
  const int length = std::abs(axis.dx) + std::abs(axis.dy);
  const int u1 = dots[2].dx * ux + dots[2].dy * uy;
  const int u2 = dots[3].dx * ux + dots[3].dy * uy;
  // Along the axis, u measures distance from the tip and v distance across it. The head reaches as
  // far as the farther wing, and wingStart, at least 1, sets how fast it widens.
  const int headEnd = std::max(u1, u2);
  const int wingStart = std::max(std::min(u1, u2), 1);
  const int halfWidth =
      std::max(std::abs(dots[2].dx * uy - dots[2].dy * ux), std::abs(dots[3].dx * uy - dots[3].dy * ux)) + 1;
  const int stemHalf = std::max(2, halfWidth / 3);
  const platform::Rect extent = Extent(dots);
  for (int y = extent.top - 1; y <= extent.bottom + 1; ++y) {
    for (int x = extent.left - 1; x <= extent.right + 1; ++x) {
      const int u = x * ux + y * uy;
      const int v = std::abs(x * uy - y * ux);
      // The head is a wedge: v may grow by halfWidth per wingStart of u. With halfWidth 4 and
      // wingStart 4, at u = 2 it is v <= 2 wide.
      const bool head = u >= 0 && u <= headEnd + 1 && v <= halfWidth && v * wingStart <= u * halfWidth;
      // The stem runs from past the head to one beyond the axis point, with a narrower half width
      // of at least 2.
      const bool stem = u > headEnd && u <= length + 1 && v <= stemHalf;
      if (head || stem) canvas.Set(anchor.x + x, anchor.y + y, axis.color);
    }
  }
}

}  // namespace

std::vector<DanceIcon> LayOutDanceIcons(const ScreenFrame& frame, std::span<const int> arrows) {
  const int sizeClass = GameSizeClassOfWidth(frame.outer.Width());
  const game::DanceStrip& strip = game::kDanceStrips[sizeClass - 1];
  // The row is the middle of the strip, leaving out its bottom gap.
  const int centreRow = (strip.strip.top + strip.strip.bottom - game::kDanceWindowBottomGap) / 2;
  // Icons sit a fixed pitch apart: the larger arrow step plus 15 pixels.
  const int pitch = std::max(strip.stepUpDown, strip.stepLeftRight) + 15;
  std::vector<DanceIcon> icons;
  int left = strip.strip.left + 8;
  for (const int code : arrows) {
    const std::vector<PatternDot> dots = IconDots(sizeClass, code);
    // Codes with no pattern, or with fewer than three offset points, get no icon.
    if (dots.size() < 4) continue;
    const platform::Rect extent = Extent(dots);
    // The first icon that would pass 4 pixels short of the strip's right edge ends the layout;
    // later arrows are dropped.
    if (left + extent.Width() > strip.strip.right - 4) break;
    // The anchor is shifted so the icon's extent starts at `left` and its vertical middle lies on
    // the centre row.
    icons.push_back({code, {left - extent.left, centreRow - (extent.top + extent.bottom) / 2}});
    left += pitch;
  }
  return icons;
}

void DrawDanceIcon(Canvas& canvas, int sizeClass, const DanceIcon& icon) {
  const std::vector<PatternDot> dots = IconDots(sizeClass, icon.code);
  if (dots.size() < 4) return;
  const platform::Rect extent = Extent(dots);
  // The backdrop circle is centred on the extent and reaches 6 pixels past half its larger side.
  const int radius = std::max(extent.Width(), extent.Height()) / 2 + 6;
  canvas.FillCircle(icon.anchor.x + (extent.left + extent.right) / 2, icon.anchor.y + (extent.top + extent.bottom) / 2,
                    radius, kIconBackdrop);
  FillArrow(canvas, icon.anchor, dots);
  for (const PatternDot& d : dots) canvas.Set(icon.anchor.x + d.dx, icon.anchor.y + d.dy, d.color);
}
