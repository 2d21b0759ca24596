#pragma once
// Window regions: a picture's outline, round corners.
#include <windows.h>
#include <gdiplus.h>

#include <array>

// The opaque pixels (alpha not 0) of a part of the picture as a region whose origin is the part's
// top-left corner; null when the part holds none.
HRGN RegionFromPicture(Gdiplus::Bitmap& picture, const Gdiplus::Rect& part);

// A window of the size with round corners of the diameters (top left, top right, bottom left,
// bottom right; 0 for a square corner).
HRGN CornerRegion(int width, int height, const std::array<int, 4>& diameters);

// Shapes the window by the region (the system owns it then).
void ApplyWindowShape(HWND hWnd, HRGN region);
