#pragma once
// The tool's one top-level window. Start-up runs it modally; the process ends when it closes.
#include "ui/dialog.h"

class CMainDlg : public CDialog {
 public:
  CMainDlg();

 protected:
  BOOL OnInitDialog() override;
};
