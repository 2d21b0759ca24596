// tavroUpdateTool.exe: started by the tool when a newer version is out, it installs that version.
// "/agree" on its command line starts the update without waiting for the player. At every start
// it first finishes or undoes a swap of the tool's files that a crash or a power cut cut off;
// "/recover <process>" is the tool handing such a swap over (see recovery_start.h).
#include <windows.h>
#include <gdiplus.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "base/debug_trace.h"
#include "companions/updater/recovery_start.h"
#include "companions/updater/update_job.h"
#include "companions/updater/win32/published_order.h"
#include "companions/updater/win32/system_update_host.h"
#include "companions/updater/win32/update_dlg.h"
#include "platform/files.h"
#include "ui/framework/win_app.h"

namespace {

constexpr const char* kAgreeSwitch = "/agree";

// The updater's folder, with its trailing backslash; empty when unknown.
std::string OwnFolder() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.resize(folder.find_last_of('\\') + 1);
  return folder;
}

// The updater installs into its own folder only: an order naming another folder is not for it.
std::optional<UpdateSoftRecord> OrderForThisFolder(const std::string& folder) {
  std::optional<UpdateSoftRecord> order = ReadPublishedOrder();
  if (order && (folder.empty() || lstrcmpiA(order->szAppPath.c_str(), folder.c_str()) != 0)) return std::nullopt;
  return order;
}

// Where the switch stands on the command line, followed by a blank or the end; null when absent.
const char* FindSwitch(const char* commandLine, const char* name) {
  const char* found = std::strstr(commandLine, name);
  if (found == nullptr) return nullptr;
  const char after = found[std::strlen(name)];
  return after == '\0' || after == ' ' || after == '\t' ? found : nullptr;
}

bool HasSwitch(const char* commandLine, const char* name) { return FindSwitch(commandLine, name) != nullptr; }

// The process of a tool that handed a cut-off swap over ("/recover <process>").
std::optional<DWORD> HandingOverTool(const char* commandLine) {
  const char* found = FindSwitch(commandLine, kRecoverSwitch);
  if (found == nullptr) return std::nullopt;
  return static_cast<DWORD>(std::strtoul(found + std::strlen(kRecoverSwitch), nullptr, 10));
}

// True once the process is gone.
bool AwaitEnd(DWORD process) {
  HANDLE tool = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (tool == nullptr) return true;
  const bool ended = WaitForSingleObject(tool, kToolEndWait) == WAIT_OBJECT_0;
  CloseHandle(tool);
  return ended;
}

// The tool goes first (it may run a program the swap replaces): the one handing over ends by
// itself, one that runs on an order of this folder is asked to end. Its order is stale afterwards,
// so the updater ends when the tool has been started again.
void RecoverCutSwap(const std::string& folder, std::optional<DWORD> handingOver) {
  const std::optional<UpdateSoftRecord> order = OrderForThisFolder(folder);
  SystemUpdateHost host(nullptr, order ? order->hMainWnd : 0, order ? order->uExitMsg : 0);
  const bool toolGone = handingOver ? AwaitEnd(*handingOver) : host.EndTool();
  if (!toolGone) {
    DebugTrace("swap recovery: the tool did not end\n");
    return;
  }
  const Recovery recovery = RecoverSwap(folder, host);
  DebugTrace("swap recovery: %d\n", static_cast<int>(recovery));
}

class CUpdaterApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    // One updater at a time: a second start while one works on the tool's folder ends at once.
    m_hRunning = CreateMutexA(nullptr, FALSE, kUpdaterRunningMutex);
    if (m_hRunning == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return FALSE;
    const std::string folder = OwnFolder();
    const std::optional<DWORD> handingOver = HandingOverTool(GetCommandLineA());
    if (handingOver || platform::FileExists(folder + kSwapJournal)) {
      RecoverCutSwap(folder, handingOver);
      return FALSE;
    }
    AfxSocketInit();
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    Enable3dControls();
    CUpdateDlg dialog(OrderForThisFolder(folder), HasSwitch(GetCommandLineA(), kAgreeSwitch));
    m_pMainWnd = &dialog;
    dialog.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
  }

  int ExitInstance() override {
    if (m_gdiplusToken != 0) Gdiplus::GdiplusShutdown(m_gdiplusToken);
    if (m_hRunning != nullptr) CloseHandle(m_hRunning);
    return CWinApp::ExitInstance();
  }

 private:
  HANDLE m_hRunning = nullptr;
  ULONG_PTR m_gdiplusToken = 0;
};

CUpdaterApp theApp;

}  // namespace
