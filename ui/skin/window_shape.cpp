/*
 * Builds window regions, either from the opaque pixels of part of a picture or as a rectangle with
 * rounded corners, and hands them to SetWindowRgn. A returned region belongs to the caller until
 * ApplyWindowShape, which passes it to the system or deletes it.
 */
#include "ui/skin/window_shape.h"

#include <vector>

#include "ui/skin/alpha_region.h"

namespace {

// Cuts a corner: the d/2 square at the corner goes, an ellipse of diameter d in the corner comes
// back (its bounding box covers d + 1 pixels, as regions leave out their right and bottom edges).
void RoundCorner(HRGN region, int d, int squareLeft, int squareTop, int ellipseLeft, int ellipseTop) {
  // A diameter of zero or less leaves that corner square.
  if (d <= 0) return;
  HRGN square = CreateRectRgn(squareLeft, squareTop, squareLeft + d / 2, squareTop + d / 2);
  HRGN ellipse = CreateEllipticRgn(ellipseLeft, ellipseTop, ellipseLeft + d + 1, ellipseTop + d + 1);
  CombineRgn(region, region, square, RGN_DIFF);
  CombineRgn(region, region, ellipse, RGN_OR);
  DeleteObject(square);
  DeleteObject(ellipse);
}

}  // namespace

HRGN RegionFromPicture(Gdiplus::Bitmap& picture, const Gdiplus::Rect& part) {
  // One 32-bit value per pixel of part; a part of zero area returns nothing.
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(part.Width) * part.Height);
  if (pixels.empty()) return nullptr;
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(part.Width);
  data.Height = static_cast<UINT>(part.Height);
  data.Stride = part.Width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = pixels.data();
  Gdiplus::Rect area = part;
  // Read mode with a user buffer makes GDI+ copy the part into the buffer, converted to
  // non-premultiplied ARGB.
  if (picture.LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                       &data) != Gdiplus::Ok) {
    return nullptr;
  }
  picture.UnlockBits(&data);
  const std::vector<RunRect> runs = OpaqueRuns(pixels, part.Width, part.Height);
  if (runs.empty()) return nullptr;
  std::vector<std::uint8_t> buffer(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(buffer.data());
  // The rectangles are in the part's own coordinates, and the bounding box is the whole part.
  region->rdh = {
      sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(runs.size()), 0, {0, 0, part.Width, part.Height}};
  auto* rects = reinterpret_cast<RECT*>(region->Buffer);
  for (std::size_t i = 0; i < runs.size(); ++i) rects[i] = {runs[i].left, runs[i].top, runs[i].right, runs[i].bottom};
  // A null transform uses the rectangles as given.
  return ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), region);
}

void ApplyWindowShape(HWND hWnd, HRGN region) {
  // After a successful SetWindowRgn the system owns the region; on failure it is deleted here.
  // TRUE redraws the window.
  if (region != nullptr && SetWindowRgn(hWnd, region, TRUE) == 0) DeleteObject(region);
}

HRGN CornerRegion(int width, int height, const std::array<int, 4>& d) {
  // The diameters go top-left, top-right, bottom-left, bottom-right.
  HRGN region = CreateRectRgn(0, 0, width, height);
  RoundCorner(region, d[0], 0, 0, 0, 0);
  // For width 200 and d = 10, the square from 195 to 200 is removed and the ellipse box runs from
  // 189 to 200.
  RoundCorner(region, d[1], width - d[1] / 2, 0, width - d[1] - 1, 0);
  RoundCorner(region, d[2], 0, height - d[2] / 2, 0, height - d[2] - 1);
  RoundCorner(region, d[3], width - d[3] / 2, height - d[3] / 2, width - d[3] - 1, height - d[3] - 1);
  return region;
}
