#include "app/win32/main_dlg.h"

#include "app/config.h"
#include "app/win32/tool_app.h"
#include "res/resource.h"

namespace {
constexpr int kMainWindowWidth = 738;
constexpr int kMainWindowHeight = 488;
}  // namespace

CMainDlg::CMainDlg() : CDialog(IDD_MAIN) {}

BOOL CMainDlg::OnInitDialog() {
  ToolApp().PublishOwnWindow(m_hWnd);
  SetWindowPos(m_hWnd, nullptr, 0, 0, kMainWindowWidth, kMainWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
  WriteFirstRunDefaults();
  return TRUE;
}
