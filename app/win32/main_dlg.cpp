#include "app/win32/main_dlg.h"

#include "app/config.h"
#include "app/win32/tool_app.h"
#include "res/resource.h"

namespace {
constexpr int kMainWindowWidth = 738;
constexpr int kMainWindowHeight = 488;
constexpr int kMargin = 16;

// The close button keeps to the bottom-right corner of the client area.
void PlaceCloseButton(HWND dialog) {
  HWND button = GetDlgItem(dialog, IDCANCEL);
  RECT client{};
  RECT bounds{};
  GetClientRect(dialog, &client);
  GetWindowRect(button, &bounds);
  const int width = bounds.right - bounds.left;
  const int height = bounds.bottom - bounds.top;
  SetWindowPos(button, nullptr, client.right - kMargin - width, client.bottom - kMargin - height, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER);
}
}  // namespace

CMainDlg::CMainDlg() : CDialog(IDD_MAIN) {}

BOOL CMainDlg::OnInitDialog() {
  ToolApp().PublishOwnWindow(m_hWnd);
  SetWindowPos(m_hWnd, nullptr, 0, 0, kMainWindowWidth, kMainWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
  PlaceCloseButton(m_hWnd);
  WriteFirstRunDefaults();
  return TRUE;
}
