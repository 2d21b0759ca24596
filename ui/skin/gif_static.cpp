/*
 * Shows a picture from resource bytes in a static control. Data without the GIF signature and GIFs
 * with one frame load whole as a still picture; GIFs with more frames are cut into one-frame GIFs
 * that load separately. All picture state lives in a shared GifAnimation, so the animation thread
 * holds its own reference to it. Load runs Unload, then ReadPictures fills the state and Prepare
 * makes the off-screen image and sizes the control. Draw then renders the still or starts the
 * thread, and StopAnimation must end that thread before the state is replaced.
 */
#include "ui/skin/gif_static.h"

#include <cstring>
#include <span>

#include "ui/framework/win_app.h"
#include "ui/skin/gif_animation.h"
#include "ui/skin/gif_blocks.h"
#include "ui/skin/scaled_geometry.h"

namespace {

// Milliseconds StopAnimation waits for the animation thread before giving up on it.
constexpr DWORD kStopWait = 5000;

// Each frame becomes a GIF of its own for the picture loader; frames it refuses are left out.
std::vector<GifFrame> LoadFrames(std::span<const std::uint8_t> data, const GifLayout& layout) {
  std::vector<GifFrame> frames;
  for (const GifFrameBlocks& blocks : layout.frames) {
    const std::vector<std::uint8_t> single = SingleFrameGif(data, layout, blocks);
    // A frame whose memory block or picture fails is skipped, so the result can hold fewer frames
    // than the layout, with later frames moving down in index.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, single.size());
    if (block == nullptr) continue;
    std::memcpy(GlobalLock(block), single.data(), single.size());
    GlobalUnlock(block);
    SkinPicture picture = LoadPictureFromGlobal(block, single.size());
    if (!picture) continue;
    // Position, size, delay and disposal come from the layout; a delay of -1 marks a frame without
    // a graphic control extension.
    frames.push_back(
        {std::move(picture), blocks.left, blocks.top, blocks.width, blocks.height, blocks.delay, blocks.disposal});
  }
  return frames;
}

}  // namespace

// m_state is never null: the constructor creates it, and every later replacement is a new object.
CGifStatic::CGifStatic() : m_state(std::make_shared<GifAnimation>()) {}

CGifStatic::~CGifStatic() { Unload(); }

// The resource bytes are copied into a movable global block because Load takes an HGLOBAL; the
// copy is freed once Load returns, whatever its result.
BOOL CGifStatic::LoadFromResource(UINT nID, LPCSTR type) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(nID), type);
  if (resource == nullptr) return FALSE;
  const DWORD size = SizeofResource(module, resource);
  const void* data = LockResource(LoadResource(module, resource));
  // An empty resource fails before anything is allocated.
  if (data == nullptr || size == 0) return FALSE;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  if (block == nullptr) return FALSE;
  std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  const BOOL loaded = Load(block, size);
  GlobalFree(block);
  return loaded;
}

// The block stays locked only while it is read: every path unlocks it.
BOOL CGifStatic::Load(HGLOBAL hGlobal, DWORD dwSize) {
  // Unloading first means a failed load leaves an empty control, not the previous picture.
  Unload();
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(hGlobal));
  if (bytes == nullptr) return FALSE;
  // A size of 0 fails without any parsing.
  const bool loaded = dwSize > 0 && ReadPictures(std::span<const std::uint8_t>(bytes, dwSize));
  GlobalUnlock(hGlobal);
  // Unloading again discards a still picture or frames that loaded before Prepare failed.
  if (!loaded) Unload();
  return loaded ? TRUE : FALSE;
}

// Decodes the still picture or the frames and prepares the image; false when nothing loads.
bool CGifStatic::ReadPictures(std::span<const std::uint8_t> data) {
  GifAnimation& a = *m_state;
  int width = 0;
  int height = 0;
  // Data without the signature goes to the picture loader whole, and so does a GIF whose layout
  // has exactly one frame.
  if (!HasGifSignature(data)) {
    a.still = LoadPictureFromMemory(data.data(), data.size());
  } else if (const auto layout = ParseGifLayout(data); layout && layout->frames.size() == 1) {
    a.still = LoadPictureFromMemory(data.data(), data.size());
  } else if (layout && !layout->frames.empty()) {
    // The size of an animation is the logical screen. A layout that fails to parse or has no
    // frames loads nothing, so ReadPictures returns false.
    a.frames = LoadFrames(data, *layout);
    width = layout->screenWidth;
    height = layout->screenHeight;
  }
  // A still picture is sized by the picture itself, not by the GIF's logical screen.
  if (a.still) {
    width = static_cast<int>(a.still->GetWidth());
    height = static_cast<int>(a.still->GetHeight());
  }
  // Prepare runs only when a still picture or at least one frame loaded.
  return (a.still || !a.frames.empty()) && Prepare(width, height);
}

// Sizes the control to the picture and makes the off-screen image, cleared to the background.
BOOL CGifStatic::Prepare(int width, int height) {
  GifAnimation& a = *m_state;
  // A zero or negative size fails, for example a GIF whose logical screen is 0 by 0.
  if (width <= 0 || height <= 0 || !a.CreateImage(width, height)) return FALSE;
  // loaded must be set before FitToPicture, which does nothing while it is false.
  a.loaded = true;
  FitToPicture();
  // The background has to be set before Clear fills the image with it.
  a.background = GetSysColor(COLOR_BTNFACE);
  a.Clear();
  return TRUE;
}

void CGifStatic::SetDpi(int dpi) {
  // Before the window exists the DPI is only stored; FitToPicture returns early.
  m_nDpi = dpi;
  FitToPicture();
}

// The control takes the picture's size at its DPI.
void CGifStatic::FitToPicture() {
  const GifAnimation& a = *m_state;
  if (m_hWnd == nullptr || !a.loaded) return;
  // Only the size changes: SWP_NOMOVE keeps the control where it is.
  SetWindowPos(nullptr, 0, 0, ScaleEdge(a.width, m_nDpi), ScaleEdge(a.height, m_nDpi),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate(FALSE);
}

BOOL CGifStatic::Draw() {
  GifAnimation& a = *m_state;
  if (!a.loaded) return FALSE;
  // The window handle goes into the shared state before any rendering or thread start.
  a.window = m_hWnd;
  // A single decoded frame, for example when all other frames failed to load, is drawn without a
  // thread.
  if (a.still || a.frames.size() == 1) {
    a.RenderStill();
    Invalidate(FALSE);
    return TRUE;
  }
  // A second Draw while the thread runs starts nothing new.
  if (m_hThread != nullptr) return TRUE;
  // The thread gets its own heap-held reference to the state, so the state outlives a later
  // replacement of m_state. The thread starts suspended so running is set before it runs.
  m_hThread = AfxBeginThread(&RunGifAnimation, new std::shared_ptr<GifAnimation>(m_state), THREAD_PRIORITY_NORMAL,
                             CREATE_SUSPENDED);
  if (m_hThread == nullptr) return FALSE;
  a.running = 1;
  ResumeThread(m_hThread);
  return TRUE;
}

void CGifStatic::StopAnimation() {
  if (m_hThread == nullptr) return;
  // The stop flag and the wake event together interrupt the thread's wait for the next frame.
  m_state->stop = 1;
  SetEvent(m_state->wake);
  const bool ended = WaitForSingleObject(m_hThread, kStopWait) == WAIT_OBJECT_0;
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  // On timeout the control starts over with an empty state, so the picture is lost until it is
  // loaded again.
  if (!ended) {
    m_state = std::make_shared<GifAnimation>();  // the thread keeps the old one alive
    return;
  }
  // After a clean end, the event and flag are reset so a later Draw can animate the same state.
  ResetEvent(m_state->wake);
  m_state->stop = 0;
}

void CGifStatic::Unload() {
  StopAnimation();
  // The fixed interval survives Unload, so SetFrameInterval before Load keeps its effect.
  const unsigned interval = m_state->fixedInterval;
  m_state = std::make_shared<GifAnimation>();
  m_state->fixedInterval = interval;
}

void CGifStatic::SetFrameInterval(UINT milliseconds) { m_state->fixedInterval = milliseconds; }

bool CGifStatic::IsLoaded() const { return m_state->loaded; }
bool CGifStatic::IsPlaying() const { return m_state->running != 0; }
int CGifStatic::GetFrameCount() const { return static_cast<int>(m_state->frames.size()); }
SIZE CGifStatic::GetPictureSize() const { return SIZE{m_state->width, m_state->height}; }

// The crop rectangle of the image when one is set, otherwise all of it from (0, 0); above the
// design's DPI scaled up smoothly, its edges taking their own pixels rather than the dark outside.
void CGifStatic::Paint(HDC hdc) const {
  const GifAnimation& a = *m_state;
  if (!a.loaded) return;
  // A crop whose width is below 1, such as the zeroed default, means no crop.
  const bool cropped = m_rcCrop.right - m_rcCrop.left >= 1;
  const RECT source = cropped ? m_rcCrop : RECT{0, 0, a.width, a.height};
  const int width = source.right - source.left;
  const int height = source.bottom - source.top;
  if (m_nDpi == kDesignDpi) {
    BitBlt(hdc, 0, 0, width, height, a.dc, source.left, source.top, SRCCOPY);
    return;
  }
  // The GDI+ bitmap wraps the off-screen pixels directly as 32-bit rows of width*4 bytes.
  Gdiplus::Bitmap image(a.width, a.height, a.width * 4, PixelFormat32bppRGB, reinterpret_cast<BYTE*>(a.bits));
  Gdiplus::Graphics graphics(hdc);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  // Half-pixel offset aligns pixel centres, so the scaled picture does not shift by half a pixel.
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  Gdiplus::ImageAttributes edges;
  edges.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  graphics.DrawImage(&image, Gdiplus::Rect(0, 0, ScaleEdge(width, m_nDpi), ScaleEdge(height, m_nDpi)), source.left,
                     source.top, width, height, Gdiplus::UnitPixel, &edges);
}

LRESULT CGifStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      // The control never erases its background while loaded, because the image covers it.
      Paint(BeginPaint(m_hWnd, &paint));
      EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      // This lets a parent print the control into its own DC, as the layered dialog does for its
      // children.
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      if (m_state->loaded) return TRUE;
      break;
    case WM_DESTROY:
      // Unloading on destroy stops the thread while the window handle is still valid.
      Unload();
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
