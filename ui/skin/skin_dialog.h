#pragma once
// The frameless dialog base of every skinned window: no caption or frame, a background drawn by
// its skin painter off-screen and copied in one go, a band at the top that drags the window,
// sizing borders when it has a sizing frame, and corners cut round at every size change.
//
// The background leaves out every visible child that paints all of its own rectangle, so that
// nothing is painted twice: image buttons and other push buttons, edit and list controls, child
// dialogs (tab pages, panels), ActiveX hosts such as the web browser, a GIF control showing a
// picture. It paints under the children drawn over the skin: static texts and hyperlinks, check
// boxes, radio buttons and group boxes (not push-like), and under hidden children.
#include <map>
#include <string>

#include "ui/framework/dialog.h"
#include "ui/skin/skin_painter.h"

class CSkinDialog : public CDialog {
 public:
  explicit CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  CSkinPainter& Skin() { return m_skin; }
  void SetBackColor(COLORREF color) { m_crBack = color; }
  void SetDragHeight(int height) { m_nDragHeight = height; }
  // The caption: 宋体 9 point, black, in a 300 by 30 box at (x, y).
  void SetTitleText(const std::string& text, int x, int y, bool bold);
  // 0 and 0: no minimum.
  void SetMinTrackSize(int width, int height);
  // Diameters of the corners' rounding; 0 keeps a corner square.
  void SetCornerDiameters(int topLeft, int topRight, int bottomLeft, int bottomRight);
  // Key-downs of Space, Escape and Enter that never reach the dialog.
  void SetSwallowKeys(bool space, bool escape, bool enter);
  // Static texts drawn straight on the skin: transparent, in the ink, or in the colour given to
  // their control. Without this the system draws them.
  void SetStaticsOnSkin(COLORREF ink);
  void SetStaticColor(int nID, COLORREF color) { m_staticColors[nID] = color; }

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  LRESULT OnEraseBackground(HDC hdc);
  LRESULT OnCtlColorStatic(HDC hdc, HWND control) const;
  LRESULT OnLButtonDown(LPARAM lParam);
  LRESULT OnLButtonDblClk(LPARAM lParam);
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* info) const;
  void OnSize();
  void UpdateCornerRegion();
  // The client area less the windows of the opaque children, which paint themselves.
  HRGN PaintedRegion(const RECT& client) const;
  void CopyBackgroundToButtons(HDC offscreen);

  CSkinPainter m_skin;
  int m_nMinTrackWidth = 0;
  int m_nMinTrackHeight = 0;
  bool m_bResizable = false;
  int m_nDragHeight = 0;
  int m_nCorners[4] = {0, 0, 0, 0};
  COLORREF m_crBack = RGB(255, 255, 255);
  bool m_bSwallowSpace = true;
  bool m_bSwallowEscape = true;
  bool m_bSwallowEnter = false;
  bool m_bStaticsOnSkin = false;
  COLORREF m_crStaticInk = RGB(0, 0, 0);
  std::map<int, COLORREF> m_staticColors;
};
