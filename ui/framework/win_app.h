#pragma once
// The application object: one per process, created as a global; WinMain runs it. Also the
// framework's process-wide services: worker threads, sockets, ActiveX control containment.
#include <windows.h>

#include <string>

class CWnd;
class COccManager;

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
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

// The module whose resources the framework loads: the application's, or the running program's
// when there is no application object.
HINSTANCE AfxGetResourceHandle();

// A text of the string table of the resource module; empty when it has none.
std::string LoadText(UINT nID);

// Windows Sockets 2.2 for the whole process; FALSE when unavailable.
BOOL AfxSocketInit();

// OLE (initialised once, on the first call's thread) for the ActiveX controls that dialogs contain,
// with the manager that creates their sites: the framework's own when none is given; the caller
// keeps ownership of one it gives and puts the framework's back before deleting it.
BOOL AfxEnableControlContainer(COccManager* pOccManager = nullptr);
COccManager* AfxGetOccManager();

// Starts a worker thread running proc(param) at the given priority; CREATE_SUSPENDED in
// createFlags leaves it for the caller to resume. The handle is the caller's to close; null on failure.
using AFX_THREADPROC = UINT (*)(LPVOID);
HANDLE AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority = THREAD_PRIORITY_NORMAL, DWORD createFlags = 0);
