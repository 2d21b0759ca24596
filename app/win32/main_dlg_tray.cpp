// The main window's tray icon: shown from initialisation on with the status line in its tip, a
// double click brings the window back, a right press opens the tray menu ("显示/隐藏", "退出").
#include "app/win32/main_dlg.h"
#include "app/window_toggle.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

void CMainDlg::CreateTrayIcon() {
  m_hTrayMenu = LoadMenuA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_TRAY_MENU));
  m_pTrayIcon =
      std::make_unique<CTrayIcon>(StatusTipText(m_strStatus).c_str(), IDR_MAINFRAME, AfxGetResourceHandle(), TRUE);
  m_pTrayIcon->SetCallback(&CMainDlg::OnTrayNotification, this);
}

void CMainDlg::OnTrayNotification(CTrayIcon*, UINT mouseMessage, void* context) {
  auto* self = static_cast<CMainDlg*>(context);
  if (mouseMessage == WM_LBUTTONDBLCLK) {
    self->ShowWindow(SW_RESTORE);
    SetForegroundWindow(self->m_hWnd);
  } else if (mouseMessage == WM_RBUTTONDOWN) {
    self->ShowTrayMenu();
  }
}

void CMainDlg::ShowTrayMenu() {
  GetCursorPos(&m_ptTrayMenu);
  HMENU submenu = m_hTrayMenu != nullptr ? GetSubMenu(m_hTrayMenu, 0) : nullptr;
  if (submenu == nullptr) return;
  SetForegroundWindow(m_hWnd);
  TrackPopupMenu(submenu, TPM_LEFTALIGN, m_ptTrayMenu.x, m_ptTrayMenu.y, 0, m_hWnd, nullptr);
  // Without a message after it the menu would not close at the next click elsewhere.
  PostMessage(WM_NULL, 0, 0);
}

void CMainDlg::ToggleShown() {
  switch (ShowHideActionFor(IsIconic(m_hWnd) != FALSE, IsWindowVisible() != FALSE)) {
    case ShowHideAction::kRestore:
      ShowWindow(SW_RESTORE);
      break;
    case ShowHideAction::kHide:
      ShowWindow(SW_HIDE);
      break;
    case ShowHideAction::kRestoreAndActivate:
      ShowWindow(SW_RESTORE);
      SetForegroundWindow(m_hWnd);
      break;
  }
}
