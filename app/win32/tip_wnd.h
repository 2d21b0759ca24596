#pragma once
// The main window's hover tips: a hidden layered speech bubble that comes up above a registered
// control when the pointer rests on it and goes when the pointer leaves, drawn at its host
// window's DPI of the moment.
#include <map>
#include <string>

#include "ui/skin/layered_dialog.h"
#include "ui/skin/skin_dialog.h"

class CTipWnd : public CLayeredDialog {
 public:
  explicit CTipWnd(CSkinDialog* pParent);

  // Creates the bubble, hidden.
  BOOL Create();
  // The tip of a control of the parent; the text is GBK.
  void AddTip(UINT controlId, const std::string& text);
  // Every message of the parent window, before the parent handles it.
  void RelayEvent(const MSG* pMsg);

 private:
  struct Tip {
    std::string text;
    bool shown = false;
  };

  bool FromParent(HWND hWnd) const;
  bool PointerInside(UINT controlId) const;
  void OnMouseMove();
  void OnTipTimer();
  void ShowTip(UINT controlId, const std::string& text);

  CSkinDialog* m_pHost;
  std::map<UINT, Tip> m_tips;
  UINT m_nPendingId = 0;
};
