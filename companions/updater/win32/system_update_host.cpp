#include "companions/updater/win32/system_update_host.h"

#include <string>

#include "base/debug_trace.h"
#include "base/instance_block.h"
#include "companions/updater/win32/uninstall_entry.h"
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

// The main window the instance record holds, when it is a window of that process. The record is
// opened and closed at each look: held open, it would make the tool's start take it for another
// instance's.
bool PublishedOwnWindow(DWORD process) {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kInstanceMappingName);
  if (mapping == nullptr) return false;
  InstanceBlock block;
  block.view = static_cast<unsigned char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kInstanceMappingSize));
  const std::uint32_t published = PublishedWindow(block);
  if (block.view != nullptr) UnmapViewOfFile(block.view);
  CloseHandle(mapping);
  DWORD owner = 0;
  const HWND window = WindowOf(published);
  return published != 0 && IsWindow(window) && GetWindowThreadProcessId(window, &owner) != 0 && owner == process;
}

// Polls until the started tool publishes its main window; false when it ends or the time is up. A
// window of any other kind (its crash report's message box) is not its start.
bool AwaitPublishedWindow(const PROCESS_INFORMATION& started) {
  for (DWORD waited = 0; waited < kToolWindowWait; waited += kPoll) {
    if (PublishedOwnWindow(started.dwProcessId)) return true;
    if (WaitForSingleObject(started.hProcess, kPoll) == WAIT_OBJECT_0) return false;
  }
  return PublishedOwnWindow(started.dwProcessId);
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
  const bool shown = AwaitPublishedWindow(started);
  if (!shown) {
    TerminateProcess(started.hProcess, 1);
    WaitForSingleObject(started.hProcess, kStopWait);
  }
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  return shown;
}

void SystemUpdateHost::RecordInstalledVersion(const std::string& toolFolder, const std::string& version) {
  const bool written = SetUninstallDisplayVersion(kUninstallKey, toolFolder, version);
  DebugTrace("installed version %s recorded: %d\n", version.c_str(), written ? 1 : 0);
}
