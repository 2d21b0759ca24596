/*
 * Creates the page dialog only once, then places it hidden. WM_CTLCOLORDLG returns the white stock
 * brush for its background.
 */
#include "app/win32/page_dlg.h"

BOOL CPageDlg::CreateAt(int x, int y, int width, int height) {
  // A later call only moves and resizes the existing window.
  if (m_hWnd == nullptr && !Create()) return FALSE;
  return SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

LRESULT CPageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLORDLG) return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  return CDialog::WindowProc(message, wParam, lParam);
}
