#pragma once
// A dialog drawn by its own skin painter either as a layered window (per-pixel alpha, children
// drawn into the same picture) or as a window cut to a picture's outline; it can be dragged by a
// rectangle or by all of its area.
#include <cstdint>

#include "ui/framework/dialog.h"
#include "ui/skin/skin_image.h"
#include "ui/skin/skin_painter.h"

class CLayeredDialog : public CDialog {
 public:
  explicit CLayeredDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CLayeredDialog() override;

  CSkinPainter& Skin() { return m_skin; }
  // Layered: the window takes this screen rectangle at initialisation, its size the design's scaled to
  // the window's DPI.
  void SetLayered(const RECT& rect);
  // Shaped: the window takes the picture's size and outline and draws it as its background.
  void SetShapePicture(UINT nID, LPCSTR type);
  void SetDragRect(const RECT& rect) { m_rcDrag = rect; }
  void SetDragAnywhere(bool anywhere) { m_bDragAnywhere = anywhere; }
  // The button drawn in a special state (its flash frame) in the layered picture; null for none.
  void SetFlashButton(HWND button, int state);

  // Composes the layered picture from the skin and the visible children and shows it.
  void UpdateLayered();

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static UINT RedrawThread(LPVOID param);
  void StartRedrawThread();
  void StopRedrawThread();
  void DrawChildren(HDC hdc, std::uint32_t* pixels, const RECT& area) const;
  LRESULT OnEraseBackground(HDC hdc);

  CSkinPainter m_skin;
  bool m_bLayered = false;
  RECT m_rcLayered{};
  SkinPicture m_shape;
  RECT m_rcDrag{};
  bool m_bDragAnywhere = false;
  HWND m_hFlashButton = nullptr;
  int m_nFlashState = 0;
  using UpdateLayeredWindowFn = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF, BLENDFUNCTION*, DWORD);
  UpdateLayeredWindowFn m_pfnUpdateLayeredWindow = nullptr;
  HANDLE m_hRedrawThread = nullptr;
  HANDLE m_hStopRedraw = nullptr;
};
