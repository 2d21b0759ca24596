// Closing the main window: at once when nobody is logged in; otherwise hidden and without its
// tray icon at once, closed when the login panel reports the logout or 5000 ms later.
#include "app/win32/main_dlg.h"
#include "base/window_messages.h"

namespace {

constexpr UINT_PTR kLogoutWaitTimer = 3037;

}  // namespace

void CMainDlg::BindClosing() {
  OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) { return OnClose(); });
  OnMessage(WM_LOGIN_STATE, [this](WPARAM wParam, LPARAM lParam) { return OnLoginState(wParam, lParam); });
  OnTimer(kLogoutWaitTimer, [this] {
    KillTimer(kLogoutWaitTimer);
    OnCancel();
  });
}

LRESULT CMainDlg::OnClose() {
  if (!m_session.BeginClose()) return Default();
  ShowWindow(SW_HIDE);
  if (m_pTrayIcon != nullptr) m_pTrayIcon->SetVisible(FALSE);
  HWND loginPanel = TabWindow(kLoginPanel);
  if (loginPanel != nullptr) ::PostMessageA(loginPanel, WM_LOGOUT_REQUEST, 0, 0);
  SetTimer(kLogoutWaitTimer, kLogoutWaitMilliseconds);
  return 0;
}

LRESULT CMainDlg::OnLoginState(WPARAM state, LPARAM account) {
  const LoginStateEffect effect = m_session.OnLoginState(state, account, m_nCurrentTab);
  if (effect.refreshGiftPage) RefreshGiftPage();
  if (effect.closeWindow) OnCancel();
  return 0;
}
