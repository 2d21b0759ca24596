#pragma once
// A static control showing a picture of the program's resources: an animated GIF plays on a
// thread of its own; a GIF of one image, a PNG, BMP or JPEG is shown still. At a DPI above the
// design's the picture is shown at its size scaled, smoothly, its animation unchanged.
#include <windows.h>

#include <cstdint>
#include <memory>
#include <span>

#include "ui/framework/controls.h"

struct GifAnimation;

class CGifStatic : public CStatic {
 public:
  CGifStatic();
  ~CGifStatic() override;

  BOOL LoadFromResource(UINT nID, LPCSTR type);
  // Loads from the first dwSize bytes of a global memory block (the caller keeps the block).
  BOOL Load(HGLOBAL hGlobal, DWORD dwSize);
  // Starts the animation, or draws the still picture; FALSE when nothing is loaded.
  BOOL Draw();
  // Stops the animation; a thread that does not end within 5000 ms keeps what it uses and the
  // control goes on without it.
  void StopAnimation();
  void Unload();
  // Every frame shows this long; 0 uses each frame's own delay.
  void SetFrameInterval(UINT milliseconds);
  // Only this part of the picture is painted (from the control's top-left corner).
  void SetCropRect(const RECT& rect) { m_rcCrop = rect; }
  // The DPI the picture is shown at (96 at first); a loaded control takes its new size at once.
  void SetDpi(int dpi);

  bool IsLoaded() const;
  bool IsPlaying() const;
  int GetFrameCount() const;
  SIZE GetPictureSize() const;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  bool ReadPictures(std::span<const std::uint8_t> data);
  BOOL Prepare(int width, int height);
  void FitToPicture();
  void Paint(HDC hdc) const;

  std::shared_ptr<GifAnimation> m_state;
  HANDLE m_hThread = nullptr;
  RECT m_rcCrop{};
  int m_nDpi = 96;
};
