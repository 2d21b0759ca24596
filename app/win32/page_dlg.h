#pragma once
// A page of the main window's working area: a child dialog on a white background that the
// main window creates at its place and shows while its tab is current.
#include "ui/framework/dialog.h"

class CPageDlg : public CDialog {
 public:
  CPageDlg(UINT nIDTemplate, CWnd* pParent) : CDialog(nIDTemplate, pParent) {}

  // Creates the page hidden at (x, y) with the given size, in the parent's client coordinates.
  BOOL CreateAt(int x, int y, int width, int height);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
