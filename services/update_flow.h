#pragma once
// The update flow as the main window lives it, without the window: a silent check at start-up,
// "检查更新" that makes checks speak to the user, the updater started beside the executable when a
// check hands it the update. The main window binds its menu command and the check's message to it.
#include <memory>
#include <string>

#include "platform/processes.h"
#include "platform/worker.h"
#include "services/update_check.h"

// Idle: no check runs and no updater was started. Checking: a check runs on a worker.
// UpdaterStarted: a check handed the update over and the updater runs as a process of its own.
enum class UpdatePhase { kIdle, kChecking, kUpdaterStarted };

class UpdateFlow {
 public:
  // `updaterPath`: the updater's full file name, beside the executable.
  UpdateFlow(std::shared_ptr<UpdateCheckContext> check, platform::Workers& workers, platform::Processes& processes,
             std::string updaterPath);

  // Start-up: one check that speaks only if the user asks for a check meanwhile.
  void OnStartUp();
  // "检查更新": from now on checks speak to the user, a running one included; a check starts
  // unless one runs.
  void OnCheckRequested();
  // The check handed the update over: the updater is started, no arguments, no working folder,
  // and its handle given back. False when it could not start; the tool goes on as it was.
  bool OnLaunchUpdater();

  UpdatePhase Phase() const;
  // Checks tell the user of their outcome.
  bool Speaking() const { return m_pCheck->m_bManualUpdateCheck != 0; }

 private:
  std::shared_ptr<UpdateCheckContext> m_pCheck;
  platform::Workers& m_workers;
  platform::Processes& m_processes;
  std::string m_strUpdaterPath;
  bool m_bUpdaterStarted = false;
};
