#pragma once
// Where a press on a skinned window lands: a sizing border, the drag band or elsewhere.

// Hit codes of the system's non-client area, as WM_NCLBUTTONDOWN takes them.
enum EdgeHit : int {
  kHitNone = 0,
  kHitCaption = 2,
  kHitLeft = 10,
  kHitRight = 11,
  kHitTop = 12,
  kHitTopLeft = 13,
  kHitTopRight = 14,
  kHitBottom = 15,
  kHitBottomLeft = 16,
  kHitBottomRight = 17,
};

constexpr int kSizingBorder = 7;

// The sizing border under (x, y) of a client area of the given size; corners before edges.
EdgeHit SizingEdgeAt(int x, int y, int width, int height, int border = kSizingBorder);

// A press at client row y moves the window when a band is set and y lies within it.
bool InDragBand(int y, int bandHeight);
