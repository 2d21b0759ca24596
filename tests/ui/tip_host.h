#pragma once
// A skinned window with two image buttons that have hover tips and one that has none; like the
// main window it hands every message to its tips before handling it.
#include "app/win32/tip_wnd.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CTipHostDlg : public CSkinDialog {
 public:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 200;

  CTipHostDlg();
  CTipWnd& Tip() { return m_tip; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;

 private:
  CTipWnd m_tip;
  CSkinButtonEx m_btnShot;
  CSkinButtonEx m_btnF4;
  CSkinButtonEx m_btnPlain;
};
