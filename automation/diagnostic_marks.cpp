/*
 * Builds the list of places the automation probes in a game window and draws them onto a captured
 * picture. DiagnosticMarks derives each point or area from the same geometry helpers the
 * automation uses. DrawMarks first draws every ring and outline, then places the labels one by
 * one, each avoiding all rings and the labels placed before it. Plot clips every pixel to the
 * picture, so a ring or label that runs past an edge is cut rather than written outside the
 * pixels.
 */
#include "automation/diagnostic_marks.h"

#include <algorithm>

#include "automation/dance_pass.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/mark_font.h"

namespace {

constexpr std::uint32_t kStartColour = 0xFF00FF;
constexpr std::uint32_t kReadyColour = 0xFFFF00;
constexpr std::uint32_t kRearmColour = 0x00FFFF;
constexpr std::uint32_t kDanceColour = 0x00FF00;
constexpr std::uint32_t kLabelBackground = 0x000000;

// Labels are drawn at twice the font's size, with a dark margin.
constexpr int kLabelScale = 2;
// Each character takes its scaled glyph width plus one scaled blank column; a glyph 5 wide would
// give (5 + 1) * 2 = 12 pixels.
constexpr int kLabelAdvance = (kMarkGlyphWidth + 1) * kLabelScale;
constexpr int kLabelMargin = 1;
constexpr int kLabelGap = 2;

// Half-open rectangles: boxes that only touch, such as right 10 against left 10, do not overlap.
bool Overlaps(const platform::Rect& a, const platform::Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Right and bottom are one past the ring, so for radius 3 the box is 2 * 3 + 1 = 7 pixels square.
platform::Rect RingBox(platform::Point p) {
  return {p.x - kMarkRingRadius, p.y - kMarkRingRadius, p.x + kMarkRingRadius + 1, p.y + kMarkRingRadius + 1};
}

// What a mark covers: its rings, or its area.
platform::Rect BoundsOf(const DiagnosticMark& mark) {
  // A mark without points uses its area, so an area mark's label is placed around its outline.
  if (mark.points.empty()) return mark.area;
  platform::Rect bounds = RingBox(mark.points.front());
  for (const platform::Point p : mark.points) {
    const platform::Rect ring = RingBox(p);
    bounds = {std::min(bounds.left, ring.left), std::min(bounds.top, ring.top), std::max(bounds.right, ring.right),
              std::max(bounds.bottom, ring.bottom)};
  }
  return bounds;
}

void Plot(Picture& picture, int x, int y, std::uint32_t colour) {
  // This clipping is what lets fills, rings and labels run past the edges safely in index terms.
  if (x < 0 || y < 0 || x >= picture.width || y >= picture.height) return;
  picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = colour;
}

void Fill(Picture& picture, const platform::Rect& r, std::uint32_t colour) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) Plot(picture, x, y, colour);
  }
}

// Draws the one-pixel border just inside the half-open rectangle, hence right - 1 and bottom - 1.
void Outline(Picture& picture, const platform::Rect& r, std::uint32_t colour) {
  for (int x = r.left; x < r.right; ++x) {
    Plot(picture, x, r.top, colour);
    Plot(picture, x, r.bottom - 1, colour);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    Plot(picture, r.left, y, colour);
    Plot(picture, r.right - 1, y, colour);
  }
}

platform::Rect LabelBox(const std::string& text, platform::Point topLeft) {
  // The last character's trailing blank column is dropped (minus kLabelScale) and a margin added
  // on each side; with an advance of 12, five characters give 5 * 12 - 2 + 2 = 60.
  const int width = static_cast<int>(text.size()) * kLabelAdvance - kLabelScale + 2 * kLabelMargin;
  const int height = kMarkGlyphHeight * kLabelScale + 2 * kLabelMargin;
  return {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + height};
}

void DrawLabel(Picture& picture, const std::string& text, const platform::Rect& box, std::uint32_t colour) {
  Fill(picture, box, kLabelBackground);
  int left = box.left + kLabelMargin;
  for (const char c : text) {
    const MarkGlyph glyph = MarkGlyphOf(c);
    for (int row = 0; row < kMarkGlyphHeight; ++row) {
      for (int column = 0; column < kMarkGlyphWidth; ++column) {
        // Bit (width - 1 - column) of each row, so the highest used bit is the leftmost column;
        // each set bit becomes a kLabelScale square.
        if ((glyph[row] >> (kMarkGlyphWidth - 1 - column) & 1) == 0) continue;
        Fill(picture,
             {left + column * kLabelScale, box.top + kLabelMargin + row * kLabelScale,
              left + (column + 1) * kLabelScale, box.top + kLabelMargin + (row + 1) * kLabelScale},
             colour);
      }
    }
    left += kLabelAdvance;
  }
}

// Right of the mark, left of it, below, above: the first place inside the picture that covers no
// probed pixel, no ring and no label placed before; else the first place inside the picture.
platform::Rect PlaceLabel(const Picture& picture, const DiagnosticMark& mark, std::span<const DiagnosticMark> marks,
                          const std::vector<platform::Rect>& placed) {
  const platform::Rect bounds = BoundsOf(mark);
  const platform::Rect size = LabelBox(mark.label, {0, 0});
  // Vertical centre for the side placements; size starts at 0,0, so size.bottom is the label's
  // height and size.right its width.
  const int midY = (bounds.top + bounds.bottom - size.bottom) / 2;
  const platform::Point candidates[] = {{bounds.right + kLabelGap, midY},
                                        {bounds.left - kLabelGap - size.right, midY},
                                        {bounds.left, bounds.bottom + kLabelGap},
                                        {bounds.left, bounds.top - kLabelGap - size.bottom},
                                        {bounds.left + kLabelGap, bounds.top + kLabelGap}};
  const platform::Rect whole{0, 0, picture.width, picture.height};
  const auto inside = [&](const platform::Rect& box) {
    return box.left >= 0 && box.top >= 0 && box.right <= whole.right && box.bottom <= whole.bottom;
  };
  // Every mark's rings count, this mark's own included, and every earlier label; area outlines are
  // not checked, so a label may cover one.
  const auto free = [&](const platform::Rect& box) {
    for (const DiagnosticMark& other : marks) {
      for (const platform::Point p : other.points) {
        if (Overlaps(box, RingBox(p))) return false;
      }
    }
    return std::none_of(placed.begin(), placed.end(), [&](const platform::Rect& r) { return Overlaps(box, r); });
  };
  for (const platform::Point at : candidates) {
    const platform::Rect box = LabelBox(mark.label, at);
    if (inside(box) && free(box)) return box;
  }
  // When no candidate is both inside and free, the first one inside the picture wins even if it
  // covers a ring.
  for (const platform::Point at : candidates) {
    const platform::Rect box = LabelBox(mark.label, at);
    if (inside(box)) return box;
  }
  // When none fits inside, the right-side box is returned and Plot clips whatever lies off the
  // picture.
  return LabelBox(mark.label, candidates[0]);
}

void DrawRing(Picture& picture, platform::Point p, std::uint32_t colour) {
  // Draws the square at distance radius in each direction, leaving the probed pixel and everything
  // inside the square as captured.
  for (int d = -kMarkRingRadius; d <= kMarkRingRadius; ++d) {
    Plot(picture, p.x + d, p.y - kMarkRingRadius, colour);
    Plot(picture, p.x + d, p.y + kMarkRingRadius, colour);
    Plot(picture, p.x - kMarkRingRadius, p.y + d, colour);
    Plot(picture, p.x + kMarkRingRadius, p.y + d, colour);
  }
}

}  // namespace

std::vector<DiagnosticMark> DiagnosticMarks(const platform::Rect& outer, bool windows7) {
  // Client coordinates are estimated from the outer rectangle and the frame allowance for the
  // system, not read from the window.
  const game::FrameAllowance frame = FrameAllowanceOf(windows7);
  const platform::Point client = EstimatedClientSize(outer, frame);
  std::vector<DiagnosticMark> marks;
  const char* startLabels[] = {"START A", "START B", "START C"};
  // One start mark per kStartSignal entry, in the same order as the report's START A to C probes.
  for (int i = 0; i < 3; ++i) {
    marks.push_back({startLabels[i], {StartSignalPoint(client, game::kStartSignal[i])}, {}, kStartColour});
  }
  DiagnosticMark ready{"READY", {}, {}, kReadyColour};
  // READY is a single mark with one ring per probe, so its label is placed once around all of
  // them.
  const bool narrow = IsNarrowWidth(outer.Width());
  for (const game::ProbePixel& probe : game::kReadyProbe) ready.points.push_back(ReadyProbePoint(probe, narrow));
  marks.push_back(ready);
  marks.push_back({"REARM", {TealMarkPoint(outer, frame)}, {}, kRearmColour});
  // The size class comes from the outer width and indexes kDanceStrips from 1, the way
  // RunDancePass indexes it.
  const int sizeClass = GameSizeClassOfWidth(outer.Width());
  marks.push_back({"DANCE CLASS " + std::to_string(sizeClass),
                   {},
                   DanceCaptureArea(game::kDanceStrips[sizeClass - 1]),
                   kDanceColour});
  return marks;
}

void DrawMarks(Picture& picture, std::span<const DiagnosticMark> marks) {
  // Shapes go first so the label loop sees every ring; labels are drawn afterwards and therefore
  // over any outline.
  for (const DiagnosticMark& mark : marks) {
    if (mark.points.empty()) Outline(picture, mark.area, mark.colour);
    for (const platform::Point p : mark.points) DrawRing(picture, p, mark.colour);
  }
  std::vector<platform::Rect> placed;
  for (const DiagnosticMark& mark : marks) {
    // placed grows as labels are placed, so each label avoids only the labels before it.
    placed.push_back(PlaceLabel(picture, mark, marks, placed));
    DrawLabel(picture, mark.label, placed.back(), mark.colour);
  }
}
