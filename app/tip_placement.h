#pragma once
// Where a hover tip bubble goes: just above its control, its point towards the control's left
// part, as wide as its text needs, kept on the screen's work area.
#include <cstddef>

#include "ui/skin/scaled_geometry.h"

struct TipRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool operator==(const TipRect&) const = default;
};

// Width of a bubble for a GBK text: 6 pixels per byte (12 per Chinese character) plus 40.
int TipWidth(std::size_t textBytes);

// The bubble of the given height for a control's screen rectangle, on a monitor of dpi: its width,
// point and inset the design's scaled. The bubble's bottom meets the
// control's top and its point (kTipPointX from its left edge) lies over the control's left part.
// A bubble that would leave the work area is moved back onto it: sideways, and down to the work
// area's top when the control sits at the top edge of the screen.
TipRect PlaceTip(const TipRect& control, std::size_t textBytes, int height, const TipRect& workArea,
                 int dpi = kDesignDpi);

// Distance of the bubble picture's point from its left edge.
constexpr int kTipPointX = 21;
// How far into the control the point reaches, at most.
constexpr int kTipPointInset = 13;
