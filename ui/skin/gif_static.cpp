#include "ui/skin/gif_static.h"

#include <cstring>
#include <span>

#include "ui/framework/win_app.h"
#include "ui/skin/gif_animation.h"
#include "ui/skin/gif_blocks.h"

namespace {

constexpr DWORD kStopWait = 5000;

// Each frame becomes a GIF of its own for the picture loader; frames it refuses are left out.
std::vector<GifFrame> LoadFrames(std::span<const std::uint8_t> data, const GifLayout& layout) {
  std::vector<GifFrame> frames;
  for (const GifFrameBlocks& blocks : layout.frames) {
    const std::vector<std::uint8_t> single = SingleFrameGif(data, layout, blocks);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, single.size());
    if (block == nullptr) continue;
    std::memcpy(GlobalLock(block), single.data(), single.size());
    GlobalUnlock(block);
    SkinPicture picture = LoadPictureFromGlobal(block, single.size());
    if (!picture) continue;
    frames.push_back(
        {std::move(picture), blocks.left, blocks.top, blocks.width, blocks.height, blocks.delay, blocks.disposal});
  }
  return frames;
}

}  // namespace

CGifStatic::CGifStatic() : m_state(std::make_shared<GifAnimation>()) {}

CGifStatic::~CGifStatic() { Unload(); }

BOOL CGifStatic::LoadFromResource(UINT nID, LPCSTR type) {
  HINSTANCE module = AfxGetResourceHandle();
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(nID), type);
  if (resource == nullptr) return FALSE;
  const DWORD size = SizeofResource(module, resource);
  const void* data = LockResource(LoadResource(module, resource));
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
  Unload();
  const auto* bytes = static_cast<const std::uint8_t*>(GlobalLock(hGlobal));
  if (bytes == nullptr) return FALSE;
  const bool loaded = dwSize > 0 && ReadPictures(std::span<const std::uint8_t>(bytes, dwSize));
  GlobalUnlock(hGlobal);
  if (!loaded) Unload();
  return loaded ? TRUE : FALSE;
}

// Decodes the still picture or the frames and prepares the image; false when nothing loads.
bool CGifStatic::ReadPictures(std::span<const std::uint8_t> data) {
  GifAnimation& a = *m_state;
  int width = 0;
  int height = 0;
  if (!HasGifSignature(data)) {
    a.still = LoadPictureFromMemory(data.data(), data.size());
  } else if (const auto layout = ParseGifLayout(data); layout && layout->frames.size() == 1) {
    a.still = LoadPictureFromMemory(data.data(), data.size());
  } else if (layout && !layout->frames.empty()) {
    a.frames = LoadFrames(data, *layout);
    width = layout->screenWidth;
    height = layout->screenHeight;
  }
  if (a.still) {
    width = static_cast<int>(a.still->GetWidth());
    height = static_cast<int>(a.still->GetHeight());
  }
  return (a.still || !a.frames.empty()) && Prepare(width, height);
}

// Sizes the control to the picture and makes the off-screen image, cleared to the background.
BOOL CGifStatic::Prepare(int width, int height) {
  GifAnimation& a = *m_state;
  if (width <= 0 || height <= 0 || !a.CreateImage(width, height)) return FALSE;
  if (m_hWnd != nullptr) SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  a.background = GetSysColor(COLOR_BTNFACE);
  a.Clear();
  a.loaded = true;
  return TRUE;
}

BOOL CGifStatic::Draw() {
  GifAnimation& a = *m_state;
  if (!a.loaded) return FALSE;
  a.window = m_hWnd;
  if (a.still || a.frames.size() == 1) {
    a.RenderStill();
    Invalidate(FALSE);
    return TRUE;
  }
  if (m_hThread != nullptr) return TRUE;
  m_hThread = AfxBeginThread(&RunGifAnimation, new std::shared_ptr<GifAnimation>(m_state), THREAD_PRIORITY_NORMAL,
                             CREATE_SUSPENDED);
  if (m_hThread == nullptr) return FALSE;
  a.running = 1;
  ResumeThread(m_hThread);
  return TRUE;
}

void CGifStatic::StopAnimation() {
  if (m_hThread == nullptr) return;
  m_state->stop = 1;
  SetEvent(m_state->wake);
  const bool ended = WaitForSingleObject(m_hThread, kStopWait) == WAIT_OBJECT_0;
  CloseHandle(m_hThread);
  m_hThread = nullptr;
  if (!ended) {
    m_state = std::make_shared<GifAnimation>();  // the thread keeps the old one alive
    return;
  }
  ResetEvent(m_state->wake);
  m_state->stop = 0;
}

void CGifStatic::Unload() {
  StopAnimation();
  const unsigned interval = m_state->fixedInterval;
  m_state = std::make_shared<GifAnimation>();
  m_state->fixedInterval = interval;
}

void CGifStatic::SetFrameInterval(UINT milliseconds) { m_state->fixedInterval = milliseconds; }

bool CGifStatic::IsLoaded() const { return m_state->loaded; }
bool CGifStatic::IsPlaying() const { return m_state->running != 0; }
int CGifStatic::GetFrameCount() const { return static_cast<int>(m_state->frames.size()); }
SIZE CGifStatic::GetPictureSize() const { return SIZE{m_state->width, m_state->height}; }

// The crop rectangle of the image when one is set, otherwise all of it from (0, 0).
void CGifStatic::Paint(HDC hdc) const {
  const GifAnimation& a = *m_state;
  if (!a.loaded) return;
  if (m_rcCrop.right - m_rcCrop.left >= 1) {
    BitBlt(hdc, 0, 0, m_rcCrop.right - m_rcCrop.left, m_rcCrop.bottom - m_rcCrop.top, a.dc, m_rcCrop.left, m_rcCrop.top,
           SRCCOPY);
  } else {
    BitBlt(hdc, 0, 0, a.width, a.height, a.dc, 0, 0, SRCCOPY);
  }
}

LRESULT CGifStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      Paint(BeginPaint(m_hWnd, &paint));
      EndPaint(m_hWnd, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      Paint(reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_ERASEBKGND:
      if (m_state->loaded) return TRUE;
      break;
    case WM_DESTROY:
      Unload();
      break;
  }
  return CStatic::WindowProc(message, wParam, lParam);
}
