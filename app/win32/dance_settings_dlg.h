#pragma once
// The dance settings dialog: switches the dance accompaniment on or off and sets its hotkey.
// Save stores both in Config.ini and asks the main window to register the hotkey anew; the
// dialog stays open until its close button.
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CDanceSettingsDlg : public CSkinDialog {
 public:
  explicit CDanceSettingsDlg(CWnd* pParentWnd = nullptr);

 protected:
  BOOL OnInitDialog() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDpiChanged() override { PlaceControls(); }

 private:
  void SetUpControls();
  // Every control at its place and the buttons' pictures, for the dialog's DPI.
  void PlaceControls();
  void LoadSettings();
  void EnableHotkey();
  void OnSave();

  CSkinButtonEx m_chkDance;
  CSkinButtonEx m_btnSave;
  CSkinButtonEx m_btnClose;
};
