// The update check: once at start-up and on "检查更新", with the state its worker shares.
#include "app/app_path.h"
#include "app/win32/main_dlg.h"
#include "net/http_download.h"
#include "net/http_proxy.h"
#include "platform/worker.h"
#include "res/resource.h"

namespace {

// The application's name, the caption of the failure box: the executable's.
constexpr const char* kAppName = "Tavrix";

}  // namespace

void CMainDlg::StartUpdateChecks() {
  HWND window = m_hWnd;
  m_pUpdateCheck = std::make_shared<UpdateCheckContext>(
      SystemFormTransport(), std::make_shared<platform::WindowMessageTarget>(window),
      static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(window)), kAppName, g_strAppPath);
  m_pUpdateCheck->download = [](const std::string& url, const std::string& path) {
    CHttpDownload engine;
    UseEnvironmentProxy(engine);
    return engine.Download(url, path, 0);
  };
  m_pUpdateCheck->showMessage = [window](const std::string& text, const std::string& caption) {
    MessageBoxA(window, text.c_str(), caption.c_str(), MB_OK);
  };
  OnCommand(ID_MENU_UPDATE, [this] { CheckForUpdateOnRequest(m_pUpdateCheck, platform::SystemWorkers()); });
  StartUpdateCheck(m_pUpdateCheck, platform::SystemWorkers());
}
