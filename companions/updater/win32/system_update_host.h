#pragma once
// The update job's host on Windows: the stages and the download's progress go to the updater's
// window, the tool is asked to end by its exit message and watched by its process, and a started
// tool must publish its main window in the instance record within 20 seconds.
#include <windows.h>

#include <atomic>
#include <cstdint>

#include "companions/updater/update_job.h"

// Posted to the window: wParam the stage.
constexpr UINT WM_UPDATER_STAGE = WM_APP + 1;
// Sent by the download engine: lParam its progress record.
constexpr UINT WM_UPDATER_PROGRESS = WM_APP + 2;

constexpr DWORD kToolEndWait = 30000;
constexpr DWORD kToolWindowWait = 20000;

class SystemUpdateHost : public UpdateHost {
 public:
  // The tool's main window as the record holds it (32 bits) and the message that ends it.
  SystemUpdateHost(HWND window, std::uint32_t toolWindow, UINT exitMessage);

  void Stage(UpdateStage stage) override;
  int Download(const std::string& url, const std::string& path) override;
  bool EndTool() override;
  bool StartTool(const std::string& program) override;
  void RecordInstalledVersion(const std::string& toolFolder, const std::string& version) override;

 private:
  HWND window_;
  HWND toolWindow_;
  UINT exitMessage_;
};
