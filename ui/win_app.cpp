// winsock2.h must come before windows.h.
#include <winsock2.h>

#include "ui/win_app.h"

#include <commctrl.h>
#include <ole2.h>

namespace {
// Each CWinApp constructor sets this, so it points to the latest one built; null before any
// exists.
CWinApp* g_pApp = nullptr;
}

CWinApp::CWinApp() { g_pApp = this; }

void CWinApp::Enable3dControls() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

CWinApp* AfxGetApp() { return g_pApp; }

BOOL AfxSocketInit() {
  WSADATA data;
  // WSAStartup returns zero on success; the filled data goes unused.
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

// SUCCEEDED also accepts S_FALSE, returned when this thread already initialized OLE.
BOOL AfxEnableControlContainer() { return SUCCEEDED(OleInitialize(nullptr)); }
