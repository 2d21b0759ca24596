#pragma once
// The tool's one top-level window: a skinned dialog that start-up runs modally; the process ends
// when it closes.
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CMainDlg : public CSkinDialog {
 public:
  CMainDlg();
  ~CMainDlg() override;

 protected:
  BOOL OnInitDialog() override;

 private:
  void SetUpSkin();
  void SetUpTitleButtons();

  HICON m_hIcon;
  void* m_pKeyHook = nullptr;
  CSkinButtonEx m_btnForum;
  CSkinButtonEx m_btnMenu;
  CSkinButtonEx m_btnMinimize;
  CSkinButtonEx m_btnHide;
};
