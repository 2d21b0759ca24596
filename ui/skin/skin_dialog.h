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
//
// Places and sizes given to it are the design's at 96 DPI; the dialog draws its skin, drag band,
// corners and minimum size at its window's DPI, and on a move to a monitor of another DPI takes the
// size Windows suggests, draws anew and lets the subclass place its controls again. Its font (the
// template's) is made again for the new DPI and handed to every child that had it.
//
// A dialog whose size is known before it exists can have its skin composed on another thread while
// it is created, so that its first paint only copies the picture and draws its image buttons in
// the same pass: the first frame comes sooner, and to the screen in one piece.
#include <array>
#include <map>
#include <string>
#include <thread>

#include "ui/framework/dialog.h"
#include "ui/skin/skin_painter.h"

class CSkinDialog : public CDialog {
 public:
  explicit CSkinDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  ~CSkinDialog() override;

  CSkinPainter& Skin();
  void SetBackColor(COLORREF color);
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
  // Starts composing the skin for a client area of this size on another thread; the first paint
  // takes the picture when its size matches. Until then GDI+'s fonts are that thread's: the
  // process draws no GDI+ text elsewhere before this dialog's first paint.
  void PrepareFirstFrame(int width, int height);

  // The DPI the window is drawn at, and a length or box of the design at that DPI.
  int Dpi() const { return m_nDpi; }
  int Scaled(int length) const;
  // The round corners' diameters at the window's DPI.
  std::array<int, 4> ScaledCorners() const;
  RECT ScaledRect(const RECT& design) const;
  RECT ScaledRect(int x, int y, int width, int height) const;

 protected:
  BOOL OnInitDialog() override;
  // The window has a new DPI (a top-level window also the size Windows suggested for it): places
  // the controls again.
  virtual void OnDpiChanged() {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  LRESULT OnEraseBackground(HDC hdc);
  // The back colour and the skin at this size, in a bitmap compatible with the reference DC.
  HBITMAP ComposeBackground(HDC reference, int width, int height) const;
  // The prepared first frame when it has this size (the caller owns it), else null; either way
  // the preparing thread has ended and nothing stays prepared.
  HBITMAP TakePreparedFrame(int width, int height);
  void DiscardPreparedFrame();
  LRESULT OnCtlColorStatic(HDC hdc, HWND control) const;
  LRESULT OnLButtonDown(LPARAM lParam);
  LRESULT OnLButtonDblClk(LPARAM lParam);
  void OnMouseMove(WPARAM wParam, LPARAM lParam);
  void OnGetMinMaxInfo(MINMAXINFO* info) const;
  void OnSize();
  LRESULT OnDpiChangedMessage(WPARAM wParam, LPARAM lParam);
  void OnParentDpiChanged();
  void TakeWindowDpi(int dpi);
  // The template's font at the window's DPI, given to the children that show the dialog's font.
  void ScaleDialogFont();
  HFONT DialogFont() const;
  void UpdateCornerRegion();
  // The client area less the windows of the opaque children, which paint themselves (the image
  // buttons stay in it when they are drawn with the frame).
  HRGN PaintedRegion(const RECT& client, bool withButtons) const;
  void CopyBackgroundToButtons(HDC offscreen);
  // Draws the visible image buttons into the composed picture at their places.
  void DrawButtonsInto(HDC offscreen);

  CSkinPainter m_skin;
  int m_nDpi = 96;
  HFONT m_hTemplateFont = nullptr;
  int m_nTemplateFontDpi = 96;
  HFONT m_hScaledFont = nullptr;
  std::thread m_frameComposer;
  HBITMAP m_hPreparedFrame = nullptr;
  SIZE m_preparedSize{0, 0};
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
