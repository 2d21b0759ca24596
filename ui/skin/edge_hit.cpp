/*
 * Classifies a point in a skinned window's client area as a sizing edge, a corner or neither, and
 * tests whether it lies in the drag band.
 */
#include "ui/skin/edge_hit.h"

EdgeHit SizingEdgeAt(int x, int y, int width, int height, int border) {
  const bool left = x < border;
  const bool right = x >= width - border;
  const bool top = y < border;
  const bool bottom = y >= height - border;
  // Corners are tested first: with width 100 and border 7, the point (95, 2) is both right and
  // top, and gives kHitTopRight.
  if (top && left) return kHitTopLeft;
  if (top && right) return kHitTopRight;
  if (bottom && left) return kHitBottomLeft;
  if (bottom && right) return kHitBottomRight;
  if (left) return kHitLeft;
  if (right) return kHitRight;
  if (top) return kHitTop;
  if (bottom) return kHitBottom;
  return kHitNone;
}

// A band height of 0 means there is no band; row bandHeight itself still counts as inside.
bool InDragBand(int y, int bandHeight) { return bandHeight != 0 && y <= bandHeight; }
