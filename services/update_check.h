#pragma once
// The update check: asks the version service for the newest tool, keeps the updater program
// current with updaters the publisher signed (see signing/), and when the tool is out of date
// publishes the update record for the updater and asks the main window to start it. The user
// hears of the outcome only after asking for the check.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "base/shared_block.h"
#include "base/update_record.h"
#include "net/form_transport.h"
#include "platform/message_target.h"
#include "platform/worker.h"
#include "tavrix_version.h"

constexpr const char* kUpdaterProgram = "tavroUpdateTool.exe";
constexpr const char* kUpdaterDownload = "tavroUpdateTool.emp";
constexpr const char* kUpdateMapping = "NexoUpdateSoftMapping";

// What a check works with. The main window holds it for the life of the process and each check's
// worker shares its ownership.
struct UpdateCheckContext {
  UpdateCheckContext(FormTransport& transport, std::shared_ptr<platform::MessageTarget> mainWindow,
                     std::uint32_t mainWindowHandle, std::string appName, std::string appPath)
      : transport(transport),
        mainWindow(std::move(mainWindow)),
        mainWindowHandle(mainWindowHandle),
        appName(std::move(appName)),
        appPath(std::move(appPath)) {}

  FormTransport& transport;
  // Downloads the address to the file with the download engine (no progress, no force): its result.
  std::function<int(const std::string& url, const std::string& path)> download;
  // Posts to the main window.
  std::shared_ptr<platform::MessageTarget> mainWindow;
  std::uint32_t mainWindowHandle = 0;
  // A message box owned by the main window: text, caption.
  std::function<void(const std::string& text, const std::string& caption)> showMessage;
  // The application's name, the caption of the failure box.
  std::string appName;
  // The tool's folder with its trailing separator.
  std::string appPath;
  // The name the record is published under.
  std::string mappingName = kUpdateMapping;

  std::atomic<int> m_bUpdateChecking{0};
  std::atomic<int> m_bManualUpdateCheck{0};
  std::unique_ptr<UpdateRecordBytes> m_pUpdateRecord;
  CSharedBlock m_updateBlock;
};

// The whole check; 1 when the updater was handed the update. Ends by clearing m_bUpdateChecking.
int CheckForUpdate(UpdateCheckContext& context);

// A check on a worker unless one runs (the main window's initialisation).
void StartUpdateCheck(const std::shared_ptr<UpdateCheckContext>& context, platform::Workers& workers);
// "检查更新": from now on checks speak to the user, a running one included; then as above.
void CheckForUpdateOnRequest(const std::shared_ptr<UpdateCheckContext>& context, platform::Workers& workers);
