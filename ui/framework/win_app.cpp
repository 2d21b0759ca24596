// winsock2.h must come before windows.h.
#include <winsock2.h>

#include "ui/framework/win_app.h"

#include <commctrl.h>
#include <ole2.h>
#include <process.h>

#include "ui/framework/occ_manager.h"

namespace {

// The single application object, set by its constructor; AfxGetApp returns null before it is
// constructed or after it is destroyed.
CWinApp* g_pApp = nullptr;
// Null until AfxEnableControlContainer runs; until then COleControlContainer::Create returns null.
COccManager* g_pOccManager = nullptr;

struct ThreadStart {
  AFX_THREADPROC proc;
  LPVOID param;
};

unsigned __stdcall RunThread(void* start) {
  // The start block is copied and freed before the thread procedure runs, so it is freed even if
  // the procedure never returns.
  const ThreadStart run = *static_cast<ThreadStart*>(start);
  delete static_cast<ThreadStart*>(start);
  return run.proc(run.param);
}

}  // namespace

CWinApp::CWinApp() { g_pApp = this; }

CWinApp::~CWinApp() {
  // The pointer is cleared only when no later application object has replaced it.
  if (g_pApp == this) g_pApp = nullptr;
}

void CWinApp::Enable3dControls() {
  INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
}

CWinApp* AfxGetApp() { return g_pApp; }

HINSTANCE AfxGetResourceHandle() {
  // Falls back to the executable's own module when no application or instance handle is set.
  return g_pApp != nullptr && g_pApp->m_hInstance != nullptr ? g_pApp->m_hInstance : GetModuleHandleA(nullptr);
}

BOOL AfxSocketInit() {
  WSADATA data;
  // Asks for Winsock 2.2; any nonzero result from WSAStartup is failure.
  return WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

BOOL AfxEnableControlContainer(COccManager* pOccManager) {
  static COccManager defaultManager;
  // As a static local, OleInitialize runs only on the first call, on the calling thread; later
  // calls only switch the manager and report that first result.
  static const bool oleReady = SUCCEEDED(OleInitialize(nullptr));
  g_pOccManager = pOccManager != nullptr ? pOccManager : &defaultManager;
  return oleReady;
}

COccManager* AfxGetOccManager() { return g_pOccManager; }

HANDLE AfxBeginThread(AFX_THREADPROC proc, LPVOID param, int priority, DWORD createFlags) {
  auto* start = new ThreadStart{proc, param};
  // The thread is always created suspended so that its priority is set before it runs; it is
  // resumed afterwards unless the caller asked for it suspended.
  const uintptr_t handle = _beginthreadex(nullptr, 0, &RunThread, start, createFlags | CREATE_SUSPENDED, nullptr);
  if (handle == 0) {
    // When no thread started, RunThread never frees the block, so it is freed here.
    delete start;
    return nullptr;
  }
  HANDLE thread = reinterpret_cast<HANDLE>(handle);
  SetThreadPriority(thread, priority);
  if ((createFlags & CREATE_SUSPENDED) == 0) ResumeThread(thread);
  return thread;
}

std::string LoadText(UINT nID) {
  // The zeroed buffer makes a missing string ID give an empty text; longer texts are cut to 1023
  // characters.
  char text[1024] = {};
  LoadStringA(AfxGetResourceHandle(), nID, text, sizeof text);
  return text;
}
