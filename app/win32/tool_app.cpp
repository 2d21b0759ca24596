#include "app/win32/tool_app.h"

#include "app/first_frame.h"
#include "app/win32/crash_handler.h"
#include "app/win32/first_frame_splash.h"
#include "app/win32/main_dlg.h"
#include "base/app_path.h"
#include "companions/tvocomm/tvocomm.h"
#include "companions/updater/recovery_start.h"
#include "companions/updater/swap_journal.h"
#include "platform/files.h"
#include "platform/library.h"
#include "platform/processes.h"
#include "platform/profile_file.h"
#include "services/update_check.h"
#include "tavrix_version.h"

namespace {

CToolApp theApp;

// The running instance's window comes back from hidden or minimised and to the front.
// A window handle kept as 32 bits is sign-extended back, as Windows defines it.
void ActivateRunningInstance(std::uint32_t window) {
  HWND hWnd = reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(window)));
  ShowWindow(hWnd, SW_SHOW);
  ShowWindow(hWnd, SW_SHOWNORMAL);
  SetForegroundWindow(hWnd);
}

std::string ExecutablePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

bool UpdaterRuns() {
  HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, kUpdaterRunningMutex);
  if (running == nullptr) return false;
  CloseHandle(running);
  return true;
}

// A swap of the tool's files that a crash or a power cut cut off is finished or undone before the
// tool runs. Only another process can replace this program, so the updater does it and starts the
// tool again, and this start ends. A tool the updater started itself leaves the journal to it.
bool HandsOverCutSwap(const std::string& folder) {
  if (!platform::FileExists(folder + kSwapJournal) || UpdaterRuns()) return false;
  const std::string updater = folder + kUpdaterProgram;
  const std::string commandLine = "\"" + updater + "\" " + kRecoverSwitch + " " + std::to_string(GetCurrentProcessId());
  std::uintptr_t process = 0;
  if (!platform::SystemProcesses().Create(updater, commandLine, folder, process)) return false;
  platform::SystemProcesses().CloseHandle(process);
  return true;
}

}  // namespace

CToolApp& ToolApp() { return theApp; }

BOOL CToolApp::InitInstance() {
  InstallCrashHandler(AppDirectoryOf(ExecutablePath()), kVersionText);
  if (HandsOverCutSwap(AppDirectoryOf(ExecutablePath()))) return FALSE;

  m_instance = OpenInstanceBlock();
  if (m_instance.anotherInstanceRuns && m_instance.view != nullptr) {
    ActivateRunningInstance(PublishedWindow(m_instance));
    TerminateProcess(GetCurrentProcess(), 0);
  }

  Gdiplus::GdiplusStartup(&m_gdiplusToken, &m_gdiplusStartupInput, nullptr);
  if (!CompanionAllowsRun()) return FALSE;

  g_strAppPath = AppDirectoryOf(ExecutablePath());
  FirstFrameSplash splash(AppFilePath(kFirstFrameFile), kVersionText, ConfiguredFirstFrameSwitches());
  WriteVersionFile();
  Enable3dControls();

  CMainDlg dialog(&splash);
  m_pMainWnd = &dialog;
  dialog.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CToolApp::ExitInstance() {
  if (m_gdiplusToken != 0) Gdiplus::GdiplusShutdown(m_gdiplusToken);
  if (m_pOccManager != nullptr) AfxEnableControlContainer(nullptr);
  m_pOccManager.reset();
  return CWinApp::ExitInstance();
}

void CToolApp::PublishOwnWindow(HWND window) const {
  ::PublishOwnWindow(m_instance, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)));
}

void CToolApp::StartBrowsersAndSockets() {
  if (m_pOccManager != nullptr) return;
  m_pOccManager = std::make_unique<CBrowserOccManager>();
  AfxEnableControlContainer(m_pOccManager.get());
  AfxSocketInit();
}

void CToolApp::WriteVersionFile() const {
  platform::WriteProfileText("u", "v", kBuildNumberText, AppFilePath("ver.ini"));
}

bool CToolApp::CompanionAllowsRun() const {
  auto library = static_cast<HMODULE>(platform::LoadLibraryBesideExecutable(kTvocommLibrary));
  if (library == nullptr) return false;
  auto isRun = reinterpret_cast<IsRunFunction>(reinterpret_cast<void*>(GetProcAddress(library, kIsRunExport)));
  return isRun != nullptr && isRun(kInstanceName) != 0;
}
