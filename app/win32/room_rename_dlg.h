#pragma once
// The room rename settings dialog: switches the room rename on or off. Confirming stores the
// switch in Config.ini and hands it to the main window, which starts or stops the rename.
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CRoomRenameDlg : public CSkinDialog {
 public:
  explicit CRoomRenameDlg(CWnd* pParentWnd = nullptr);

 protected:
  BOOL OnInitDialog() override;
  void OnDpiChanged() override { PlaceControls(); }

 private:
  // The buttons at their places with their pictures, for the dialog's DPI.
  void PlaceControls();
  void OnConfirm();

  CSkinButtonEx m_chkRename;
  CSkinButtonEx m_btnOk;
  CSkinButtonEx m_btnClose;
};
