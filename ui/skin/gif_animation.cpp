/*
 * Holds the state that a GIF control shares with its animation thread, plus that thread's loop.
 * CreateImage must run first: it makes a top-down 32-bit DIB whose pixels both GDI+ and the fill,
 * save and restore helpers write directly. The thread draws each frame into it, invalidates the
 * window, waits for the frame's delay or the wake event, applies the frame's disposal and moves on
 * to the next frame. Stopping means setting stop and signalling wake.
 */
#include "ui/skin/gif_animation.h"

#include <algorithm>
#include <memory>

#include "ui/skin/gif_timing.h"

namespace {

std::uint32_t Pixel(COLORREF color) {
  // COLORREF keeps red in the low byte; this rebuilds the colour as opaque ARGB with red in bits
  // 16 to 23.
  return 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
}

// The frame's rectangle within the image.
RECT FrameArea(const GifAnimation& a, const GifFrame& frame) {
  // Clamping keeps writes inside bits: a frame at left 90 with width 20 in a 100-wide image ends
  // at 100.
  return RECT{std::clamp(frame.left, 0, a.width), std::clamp(frame.top, 0, a.height),
              std::clamp(frame.left + frame.width, 0, a.width), std::clamp(frame.top + frame.height, 0, a.height)};
}

void Fill(GifAnimation& a, const RECT& area) {
  const std::uint32_t pixel = Pixel(a.background);
  for (int y = area.top; y < area.bottom; ++y)
    std::fill(a.bits + y * a.width + area.left, a.bits + y * a.width + area.right, pixel);
}

// Copies the area row by row, in the same order in which Restore reads it back.
std::vector<std::uint32_t> Save(const GifAnimation& a, const RECT& area) {
  std::vector<std::uint32_t> saved;
  for (int y = area.top; y < area.bottom; ++y) {
    saved.insert(saved.end(), a.bits + y * a.width + area.left, a.bits + y * a.width + area.right);
  }
  return saved;
}

void Restore(GifAnimation& a, const RECT& area, const std::vector<std::uint32_t>& saved) {
  auto from = saved.begin();
  const int width = area.right - area.left;
  // Stops early if fewer pixels were saved than the area covers.
  for (int y = area.top; y < area.bottom && from != saved.end(); ++y, from += width) {
    std::copy(from, from + width, a.bits + y * a.width + area.left);
  }
}

// A loader gives either the frame alone or the whole logical screen with the frame in place.
void Render(Gdiplus::Graphics& graphics, const GifFrame& frame) {
  Gdiplus::Bitmap* picture = frame.picture.get();
  const bool alone =
      static_cast<int>(picture->GetWidth()) == frame.width && static_cast<int>(picture->GetHeight()) == frame.height;
  // A picture the size of the frame is read from (0,0); a full-screen picture is read from the
  // frame's own position.
  graphics.DrawImage(picture, Gdiplus::Rect(frame.left, frame.top, frame.width, frame.height), alone ? 0 : frame.left,
                     alone ? 0 : frame.top, frame.width, frame.height, Gdiplus::UnitPixel);
}

}  // namespace

GifAnimation::GifAnimation() : wake(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {}

GifAnimation::~GifAnimation() {
  if (dc != nullptr) {
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (wake != nullptr) CloseHandle(wake);
}

bool GifAnimation::CreateImage(int imageWidth, int imageHeight) {
  BITMAPINFO info{};
  // The negative height makes the DIB top-down, so row y starts at bits + y × width.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), imageWidth, -imageHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* pixels = nullptr;
  bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
  if (bitmap == nullptr) return false;
  dc = CreateCompatibleDC(nullptr);
  // The previous bitmap is kept so that the destructor can select it back before deleting the DC.
  oldBitmap = SelectObject(dc, bitmap);
  bits = static_cast<std::uint32_t*>(pixels);
  width = imageWidth;
  height = imageHeight;
  return true;
}

void GifAnimation::Clear() { Fill(*this, RECT{0, 0, width, height}); }

void GifAnimation::RenderStill() {
  // The GDI+ bitmap wraps the DIB's memory with a stride of width × 4, so drawing into it writes
  // straight into bits.
  Gdiplus::Bitmap image(width, height, width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(bits));
  Gdiplus::Graphics graphics(&image);
  if (still) {
    graphics.DrawImage(still.get(), Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel);
  } else if (!frames.empty()) {
    Render(graphics, frames.front());
  }
}

UINT RunGifAnimation(LPVOID param) {
  // The unique_ptr deletes the heap-allocated shared_ptr on return, which drops the thread's
  // reference only after the loop is done with a.
  const std::unique_ptr<std::shared_ptr<GifAnimation>> held(static_cast<std::shared_ptr<GifAnimation>*>(param));
  GifAnimation& a = **held;
  a.running = 1;
  Gdiplus::Bitmap image(a.width, a.height, a.width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(a.bits));
  Gdiplus::Graphics graphics(&image);
  while (a.stop == 0) {
    const GifFrame& frame = a.frames[a.current];
    const RECT area = FrameArea(a, frame);
    std::vector<std::uint32_t> saved;
    // Disposal 3 (restore previous) needs the pixels under the frame from before it is drawn.
    if (frame.disposal == 3) saved = Save(a, area);
    Render(graphics, frame);
    // A synchronous flush makes sure the pixels are in the DIB before the window is asked to
    // repaint.
    graphics.Flush(Gdiplus::FlushIntentionSync);
    InvalidateRect(a.window, nullptr, FALSE);
    const auto wait = FrameWaitMilliseconds(frame.delay, a.fixedInterval);
    // With no wait given, the thread sleeps until wake is signalled.
    WaitForSingleObject(a.wake, wait ? *wait : INFINITE);
    // When stopped during the wait, the frame's disposal is not applied.
    if (a.stop != 0) break;
    // Disposal 2 fills the frame's area with the background colour.
    if (frame.disposal == 2) Fill(a, area);
    if (frame.disposal == 3) Restore(a, area, saved);
    // After the last frame, the animation starts again from a cleared image.
    if (++a.current >= a.frames.size()) {
      a.current = 0;
      a.Clear();
    }
  }
  a.running = 0;
  return 0;
}
