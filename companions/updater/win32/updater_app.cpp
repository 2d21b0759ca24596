// tavroUpdateTool.exe: started by the tool when a newer version is out, it installs that version.
// "/agree" on its command line starts the update without waiting for the player.
#include <windows.h>
#include <gdiplus.h>

#include <cstring>
#include <optional>
#include <string>

#include "companions/updater/win32/published_order.h"
#include "companions/updater/win32/update_dlg.h"
#include "ui/framework/win_app.h"

namespace {

constexpr const char* kAgreeSwitch = "/agree";
constexpr const char* kRunningMutex = "TavrixUpdaterRunning";

// The updater installs into its own folder only: an order naming another folder is not for it.
std::optional<UpdateSoftRecord> OrderForThisFolder() {
  std::optional<UpdateSoftRecord> order = ReadPublishedOrder();
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, length);
  folder.resize(folder.find_last_of('\\') + 1);
  if (order && (folder.empty() || lstrcmpiA(order->szAppPath.c_str(), folder.c_str()) != 0)) return std::nullopt;
  return order;
}

bool HasSwitch(const char* commandLine, const char* name) {
  const char* found = std::strstr(commandLine, name);
  if (found == nullptr) return false;
  const char after = found[std::strlen(name)];
  return after == '\0' || after == ' ' || after == '\t';
}

class CUpdaterApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    // One updater at a time: a second start while one works on the tool's folder ends at once.
    m_hRunning = CreateMutexA(nullptr, FALSE, kRunningMutex);
    if (m_hRunning == nullptr || GetLastError() == ERROR_ALREADY_EXISTS) return FALSE;
    AfxSocketInit();
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr);
    Enable3dControls();
    CUpdateDlg dialog(OrderForThisFolder(), HasSwitch(GetCommandLineA(), kAgreeSwitch));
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
