#include "companions/updater/win32/system_update_host.h"

#include <string>

#include "app/debug_trace.h"
#include "net/http_download.h"
#include "net/http_proxy.h"
#include "platform/message_target.h"

namespace {

constexpr DWORD kPoll = 100;
constexpr DWORD kStopWait = 5000;

// A window handle kept as 32 bits is sign-extended back, as Windows defines it.
HWND WindowOf(std::uint32_t handle) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(handle)));
}

struct WindowSearch {
  DWORD process;
  bool found;
};

BOOL CALLBACK FindShownWindow(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<WindowSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner != search->process || !IsWindowVisible(window)) return TRUE;
  search->found = true;
  return FALSE;
}

bool ShowsWindow(DWORD process) {
  WindowSearch search{process, false};
  EnumWindows(FindShownWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Polls until the process shows a window; false when it ends or the time is up.
bool AwaitWindow(const PROCESS_INFORMATION& started) {
  for (DWORD waited = 0; waited < kToolWindowWait; waited += kPoll) {
    if (ShowsWindow(started.dwProcessId)) return true;
    if (WaitForSingleObject(started.hProcess, kPoll) == WAIT_OBJECT_0) return false;
  }
  return ShowsWindow(started.dwProcessId);
}

std::string FolderOf(const std::string& program) { return program.substr(0, program.find_last_of('\\') + 1); }

}  // namespace

SystemUpdateHost::SystemUpdateHost(HWND window, std::uint32_t toolWindow, UINT exitMessage)
    : window_(window), toolWindow_(WindowOf(toolWindow)), exitMessage_(exitMessage) {}

void SystemUpdateHost::Stage(UpdateStage stage) {
  PostMessageA(window_, WM_UPDATER_STAGE, static_cast<WPARAM>(stage), 0);
}

int SystemUpdateHost::Download(const std::string& url, const std::string& path) {
  CHttpDownload download;
  UseEnvironmentProxy(download);
  platform::WindowMessageTarget target(window_);
  download.SetNotify(&target, WM_UPDATER_PROGRESS, 0, 0, 0, 1);
  const int result = download.Download(url, path, 0);
  DebugTrace("update download %s -> %d\n", url.c_str(), result);
  return result;
}

// The tool's process is opened before the message goes, so its end cannot be missed.
bool SystemUpdateHost::EndTool() {
  DWORD process = 0;
  if (!IsWindow(toolWindow_) || GetWindowThreadProcessId(toolWindow_, &process) == 0) return true;
  HANDLE tool = OpenProcess(SYNCHRONIZE, FALSE, process);
  if (tool == nullptr) return false;
  PostMessageA(toolWindow_, exitMessage_, 0, 0);
  const bool ended = WaitForSingleObject(tool, kToolEndWait) == WAIT_OBJECT_0;
  CloseHandle(tool);
  return ended;
}

bool SystemUpdateHost::StartTool(const std::string& program) {
  std::string commandLine = "\"" + program + "\"";
  const std::string folder = FolderOf(program);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  if (!CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                      &startup, &started)) {
    return false;
  }
  const bool shown = AwaitWindow(started);
  if (!shown) {
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, kStopWait);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return shown;
}
