/*
 * Copies screen areas into 32-bit top-down pixel arrays with GDI and saves them as PNG files with
 * GDI+. CaptureScreen blits the screen into a DIB section and keeps a copy of its bits, and At
 * reads one pixel of that copy by screen coordinates. SaveScreenPicture captures, makes every
 * pixel opaque and hands the buffer to the GDI+ PNG encoder, so GDI+ must be started before it is
 * called.
 */
#include "tests/ui/gallery/screen_capture.h"

#include <gdiplus.h>

#include "ui/framework/wide_text.h"

std::uint32_t ScreenPicture::At(int x, int y) const {
  const int width = area.right - area.left;
  // Row-major from the area's top-left: with left 100, top 50 and a width of 3, At(101, 51) reads
  // index 1 * 3 + 1 = 4. The top byte is masked off so that only the colour counts.
  return pixels[static_cast<std::size_t>(y - area.top) * width + (x - area.left)] & 0xFFFFFF;
}

ScreenPicture CaptureScreen(const RECT& area) {
  ScreenPicture picture;
  picture.area = area;
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so row 0 is the top screen row, as At expects.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HDC screen = GetDC(nullptr);
  HDC copy = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(copy, bitmap);
  BitBlt(copy, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  // GdiFlush makes sure the blit has written the bits before they are read.
  GdiFlush();
  const auto* first = static_cast<const std::uint32_t*>(bits);
  picture.pixels.assign(first, first + static_cast<std::size_t>(width) * height);
  SelectObject(copy, old);
  DeleteDC(copy);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
  return picture;
}

RECT ScreenRect(HWND window, HWND other) {
  RECT area{};
  RECT part{};
  GetWindowRect(window, &area);
  // The other window counts only while it is visible, so a hidden tip does not widen the shot.
  if (other != nullptr && IsWindowVisible(other) && GetWindowRect(other, &part)) UnionRect(&area, &area, &part);
  return area;
}

bool SaveScreenPicture(const RECT& area, const std::string& path) {
  ScreenPicture picture = CaptureScreen(area);
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  // The blit does not give the window's opacity in the top byte; forcing it to 0xFF keeps the PNG
  // from coming out transparent.
  for (std::uint32_t& pixel : picture.pixels) pixel |= 0xFF000000;
  // This constructor wraps the picture's buffer in place, so picture must live until Save has
  // finished.
  Gdiplus::Bitmap bitmap(width, height, width * 4, PixelFormat32bppARGB,
                         reinterpret_cast<BYTE*>(picture.pixels.data()));
  UINT count = 0;
  UINT size = 0;
  Gdiplus::GetImageEncodersSize(&count, &size);
  std::vector<std::uint8_t> buffer(size);
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
  Gdiplus::GetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    // The PNG encoder is looked up by its MIME type; without one the function returns false.
    if (std::wstring(encoders[i].MimeType) == L"image/png") {
      return bitmap.Save(WideFromGbk(path).c_str(), &encoders[i].Clsid, nullptr) == Gdiplus::Ok;
    }
  }
  return false;
}
