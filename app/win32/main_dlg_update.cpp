// The update flow's binding: the check's state its workers share, "检查更新", the check's request
// to start the updater and the updater's request to end the tool.
#include "app/win32/main_dlg.h"
#include "base/app_path.h"
#include "base/window_messages.h"
#include "net/http_download.h"
#include "net/http_proxy.h"
#include "platform/processes.h"
#include "platform/worker.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

// The application's name, the caption of the failure box: the executable's.
constexpr const char* kAppName = "Tavrix";

}  // namespace

void CMainDlg::BindUpdateFlow() {
  HWND window = m_hWnd;
  auto check = std::make_shared<UpdateCheckContext>(
      SystemFormTransport(), std::make_shared<platform::WindowMessageTarget>(window),
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)), kAppName, g_strAppPath);
  check->download = [](const std::string& url, const std::string& path) {
    CHttpDownload engine;
    UseEnvironmentProxy(engine);
    return engine.Download(url, path, 0);
  };
  check->showMessage = [window](const std::string& text, const std::string& caption) {
    MessageBoxA(window, text.c_str(), caption.c_str(), MB_OK);
  };
  m_pUpdateFlow = std::make_unique<UpdateFlow>(std::move(check), platform::SystemWorkers(), platform::SystemProcesses(),
                                               AppFilePath(LoadText(IDS_UPDATER_FILE).c_str()));
  OnCommand(ID_MENU_UPDATE, [this] { m_pUpdateFlow->OnCheckRequested(); });
  OnMessage(WM_UPDATE_LAUNCH, [this](WPARAM, LPARAM) -> LRESULT {
    m_pUpdateFlow->OnLaunchUpdater();
    return 0;
  });
  // The updater replaces the tool's files: the tool ends at once, an up arrow a boost holds
  // released first and its icon taken out of the notification area (the shell keeps the icon of a
  // process that ends this way until the pointer passes over it).
  OnMessage(WM_UPDATE_EXIT, [this](WPARAM, LPARAM) -> LRESULT {
    if (m_pBoost != nullptr) ReleaseBoostKey(*m_pBoost);
    m_pTrayIcon.reset();
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
  });
  m_pUpdateFlow->OnStartUp();
}
