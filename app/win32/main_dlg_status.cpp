// The status line in the header, beside the caption, and in the tray icon's tip: what the
// automation sees now. A boost that fires posts WM_STATUS_REFRESH at once, the switches and the
// boost's timers refresh it as they act, and a slow timer follows the game window; the window and
// the tip change only when the text does. It is made with the boost's state, before any worker
// can start, and before the tray icon, which takes its first tip from it.
#include "app/status_line.h"
#include "app/win32/main_dlg.h"
#include "automation/game_window.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

constexpr UINT_PTR kStatusTimer = 20006;
constexpr UINT kStatusPeriod = 400;
constexpr UINT WM_STATUS_REFRESH = WM_APP + 0x51;
constexpr RECT kStatusPlace{150, 9, 620, 23};
constexpr COLORREF kStatusInk = RGB(0xDC, 0xE6, 0xFA);

}  // namespace

RECT CMainDlg::StatusPlace() const { return ScaledRect(kStatusPlace); }

void CMainDlg::CreateStatusLine() {
  const RECT p = StatusPlace();
  HWND line =
      CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, p.left, p.top,
                      p.right - p.left, p.bottom - p.top, m_hWnd,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(IDC_STATUS_LINE)), AfxGetResourceHandle(), nullptr);
  ::SendMessageA(line, WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT, 0, 0)), FALSE);
  SetStaticColor(IDC_STATUS_LINE, kStatusInk);
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  m_pGameWatch = std::make_unique<GameWatch>(desktop, IsWindows7(desktop.SystemVersion()));
  m_pBoost->onBoostFired = [window = m_hWnd] { ::PostMessageA(window, WM_STATUS_REFRESH, 0, 0); };
  OnMessage(WM_STATUS_REFRESH, [this](WPARAM, LPARAM) {
    RefreshStatus();
    return LRESULT{0};
  });
  OnTimer(kStatusTimer, [this] { RefreshStatus(); });
  SetTimer(kStatusTimer, kStatusPeriod);
  RefreshStatus();
}

void CMainDlg::PlaceStatusLine() {
  const RECT p = StatusPlace();
  ::SetWindowPos(GetDlgItem(IDC_STATUS_LINE), nullptr, p.left, p.top, p.right - p.left, p.bottom - p.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// The line is drawn on the skin: the header under the old text is painted again before the new.
void CMainDlg::RefreshStatus() {
  if (m_pGameWatch == nullptr) return;
  const std::string text = StatusLineText(GatherStatus(*m_pGameWatch, *m_pBoost, m_dance.On(), m_danceSettings));
  if (text == m_strStatus) return;
  m_strStatus = text;
  HWND line = GetDlgItem(IDC_STATUS_LINE);
  ::SetWindowTextA(line, text.c_str());
  RECT place = StatusPlace();
  ::RedrawWindow(m_hWnd, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  if (m_pTrayIcon != nullptr) m_pTrayIcon->SetTipText(StatusTipText(text).c_str());
}
