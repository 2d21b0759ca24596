#pragma once
// The game path dialog: shows the stored launcher path, lets the user browse for it or type it,
// and stores it on Save. Its only result is the GamePath it leaves in Config.ini.
#include <cstdint>

#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CPathDlg : public CSkinDialog {
 public:
  explicit CPathDlg(CWnd* pParentWnd = nullptr);
  ~CPathDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnDpiChanged() override { PlaceControls(); }

 private:
  void SetUpSkin();
  void SetUpControls();
  // Every control at its place, the buttons' pictures and the heading's font, for the dialog's DPI.
  void PlaceControls();
  void FocusPathEnd();
  void OnBrowse();
  void OnSave();
  std::uintptr_t Handle() const { return reinterpret_cast<std::uintptr_t>(m_hWnd); }

  HFONT m_hHeadingFont = nullptr;
  CSkinButtonEx m_btnBrowse;
  CSkinButtonEx m_btnSave;
  CSkinButtonEx m_btnClose;
};
