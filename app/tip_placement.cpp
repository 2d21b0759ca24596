/*
 * Sizes a tip bubble from its text's byte count and places it above its control, scaled for the
 * monitor's DPI and moved back inside the work area.
 */
#include "app/tip_placement.h"

#include <algorithm>

namespace {

constexpr int kPixelsPerByte = 6;
constexpr int kTextPadding = 40;

// Moves [start, start + size) into [low, high) where it fits; a longer span keeps to low.
int KeepWithin(int start, int size, int low, int high) { return std::max(low, std::min(start, high - size)); }

}  // namespace

int TipWidth(std::size_t textBytes) { return kPixelsPerByte * static_cast<int>(textBytes) + kTextPadding; }

TipRect PlaceTip(const TipRect& control, std::size_t textBytes, int height, const TipRect& workArea, int dpi) {
  const int width = ScaleEdge(TipWidth(textBytes), dpi);
  // The inset is capped at half the control's width, so a 20-pixel-wide control lets the point
  // reach at most 10 pixels in.
  const int inset = std::min(ScaleEdge(kTipPointInset, dpi), (control.right - control.left) / 2);
  const int left = KeepWithin(control.left + inset - ScaleEdge(kTipPointX, dpi), width, workArea.left, workArea.right);
  // The bubble's bottom sits on the control's top; near the screen's top edge KeepWithin pushes it
  // down to workArea.top.
  const int top = KeepWithin(control.top - height, height, workArea.top, workArea.bottom);
  return TipRect{left, top, left + width, top + height};
}
