#pragma once
// What a GIF control shares with its animation thread: the frames, the off-screen image they are
// rendered into, and the signals. The thread holds it by a shared pointer, so a control that
// stops waiting for the thread never leaves it with freed frames.
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "ui/skin/skin_image.h"

struct GifFrame {
  SkinPicture picture;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delay = -1;
  int disposal = 0;
};

struct GifAnimation {
  GifAnimation();
  ~GifAnimation();
  GifAnimation(const GifAnimation&) = delete;
  GifAnimation& operator=(const GifAnimation&) = delete;

  // The off-screen image: a 32-bit DIB selected into a memory device context.
  bool CreateImage(int imageWidth, int imageHeight);
  void Clear();
  void RenderStill();

  HWND window = nullptr;
  std::vector<GifFrame> frames;
  SkinPicture still;
  int width = 0;
  int height = 0;
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  std::uint32_t* bits = nullptr;
  COLORREF background = 0;
  HANDLE wake = nullptr;  // manual-reset, signalled to stop a wait
  std::atomic<int> stop{0};
  std::atomic<int> running{0};
  std::atomic<unsigned> fixedInterval{0};
  std::size_t current = 0;
  bool loaded = false;
};

// The animation thread; param is a new std::shared_ptr<GifAnimation>, which the thread deletes.
UINT RunGifAnimation(LPVOID param);
