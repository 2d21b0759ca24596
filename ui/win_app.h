#pragma once
// The application object: one per process, created as a global; WinMain runs it.
#include <windows.h>

class CWnd;

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp() = default;
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Start-up; a tool whose life is one modal dialog runs it here and returns FALSE.
  virtual BOOL InitInstance() { return FALSE; }
  // Clean-up before the process ends; the result is the exit code.
  virtual int ExitInstance() { return 0; }

  // Common controls with the look of the system's visual style.
  void Enable3dControls();

  HINSTANCE m_hInstance = nullptr;
  CWnd* m_pMainWnd = nullptr;
};

CWinApp* AfxGetApp();

// Windows Sockets 2.2 for the whole process; FALSE when unavailable.
BOOL AfxSocketInit();

// OLE for the ActiveX controls that dialogs contain (the web browser).
BOOL AfxEnableControlContainer();
