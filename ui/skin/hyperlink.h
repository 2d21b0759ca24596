#pragma once
// A static text that acts as a link: its colour and underline follow the pointer; a click opens
// its address in the user's browser or, in command mode, sends its control ID to the parent.
// Its fonts are made from the control's font, again whenever it is given another.
#include <string>

#include "ui/framework/controls.h"

class CHyperlink : public CStatic {
 public:
  static constexpr const char* kRuntimeClassName = "CHyperlink";
  enum Mode : int { kOpenAddress = 0, kSendCommand = 1 };

  CHyperlink() = default;
  ~CHyperlink() override;

  void SetURL(const std::string& url) { m_strURL = url; }
  void SetColors(COLORREF normal, COLORREF hover, COLORREF pressed);
  void SetCursor(HCURSOR cursor) { m_hCursor = cursor; }
  // Remakes both fonts from the control's font with these underlines and repaints; before the
  // control is attached it only notes them for the attach.
  void SetUnderline(bool normal, bool hover);
  void SetMode(int mode) { m_nMode = mode; }
  void SetTooltipText(const std::string& text);

 protected:
  void PreSubclassWindow() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  void MakeFonts(bool normalUnderline, bool hoverUnderline);
  void DeleteFonts();
  void Draw(HDC hdc) const;
  // Repaints the link and the part of the parent under it, whose skin shows through; nothing
  // while the control has no window.
  void Repaint();
  // A release acts only after a press on the link itself (not the second press of a double click).
  void OnLButtonUp(LPARAM lParam);
  void OnMouseMove();
  void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam) const;

  COLORREF m_crNormal = CLR_INVALID;
  COLORREF m_crHover = CLR_INVALID;
  COLORREF m_crPressed = CLR_INVALID;
  bool m_bHover = false;
  bool m_bPressed = false;
  bool m_bUnderlineNormal = false;
  bool m_bUnderlineHover = true;
  std::string m_strURL;
  HFONT m_hHoverFont = nullptr;
  HFONT m_hNormalFont = nullptr;
  HCURSOR m_hCursor = nullptr;
  HWND m_hTooltip = nullptr;
  int m_nMode = kOpenAddress;
};
