#pragma once
// The About box: product name on the blue title band, version, a few words about the tool and
// the link to the tool's home page, on the dialog picture.
#include "ui/skin/hyperlink.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CAboutDlg : public CSkinDialog {
 public:
  explicit CAboutDlg(CWnd* pParent = nullptr);
  ~CAboutDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnDpiChanged() override { PlaceControls(); }

 private:
  void PlaceWindow();
  void SetUpControls();
  // Every control at its place, the close button's picture, the name's font and the icon, for the
  // dialog's DPI.
  void PlaceControls();

  CHyperlink m_linkHome;
  CSkinButtonEx m_btnClose;
  HICON m_hIcon = nullptr;
  HFONT m_hNameFont = nullptr;
};
