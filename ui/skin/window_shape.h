#pragma once
// Window regions that follow a picture's outline.
#include <windows.h>
#include <gdiplus.h>

// The opaque pixels (alpha not 0) of a part of the picture as a region whose origin is the part's
// top-left corner; null when the part holds none.
HRGN RegionFromPicture(Gdiplus::Bitmap& picture, const Gdiplus::Rect& part);

// Shapes the window by the region (the system owns it then).
void ApplyWindowShape(HWND hWnd, HRGN region);
