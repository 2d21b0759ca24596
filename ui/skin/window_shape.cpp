#include "ui/skin/window_shape.h"

#include <vector>

#include "ui/skin/alpha_region.h"

HRGN RegionFromPicture(Gdiplus::Bitmap& picture, const Gdiplus::Rect& part) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(part.Width) * part.Height);
  if (pixels.empty()) return nullptr;
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(part.Width);
  data.Height = static_cast<UINT>(part.Height);
  data.Stride = part.Width * 4;
  data.PixelFormat = PixelFormat32bppARGB;
  data.Scan0 = pixels.data();
  Gdiplus::Rect area = part;
  if (picture.LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppARGB,
                       &data) != Gdiplus::Ok) {
    return nullptr;
  }
  picture.UnlockBits(&data);
  const std::vector<RunRect> runs = OpaqueRuns(pixels, part.Width, part.Height);
  if (runs.empty()) return nullptr;
  std::vector<std::uint8_t> buffer(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
  auto* region = reinterpret_cast<RGNDATA*>(buffer.data());
  region->rdh = {
      sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(runs.size()), 0, {0, 0, part.Width, part.Height}};
  auto* rects = reinterpret_cast<RECT*>(region->Buffer);
  for (std::size_t i = 0; i < runs.size(); ++i) rects[i] = {runs[i].left, runs[i].top, runs[i].right, runs[i].bottom};
  return ExtCreateRegion(nullptr, static_cast<DWORD>(buffer.size()), region);
}

void ApplyWindowShape(HWND hWnd, HRGN region) {
  if (region != nullptr && SetWindowRgn(hWnd, region, TRUE) == 0) DeleteObject(region);
}
