/*
 * Binds main-window events to the update check. Start-up and menu requests start checks on
 * workers, and the check's launch message starts the updater.
 */
#include "services/update_flow.h"

#include <utility>

#include "base/debug_trace.h"

UpdateFlow::UpdateFlow(std::shared_ptr<UpdateCheckContext> check, platform::Workers& workers,
                       platform::Processes& processes, std::string updaterPath)
    : m_pCheck(std::move(check)),
      m_workers(workers),
      m_processes(processes),
      m_strUpdaterPath(std::move(updaterPath)) {}

void UpdateFlow::OnStartUp() { StartUpdateCheck(m_pCheck, m_workers); }

void UpdateFlow::OnCheckRequested() { CheckForUpdateOnRequest(m_pCheck, m_workers); }

bool UpdateFlow::OnLaunchUpdater() {
  std::uintptr_t process = 0;
  if (!m_processes.Create(m_strUpdaterPath, "", "", process)) {
    DebugTrace("updater %s did not start\n", m_strUpdaterPath.c_str());
    return false;
  }
  // The flow never waits on the updater, so its handle is closed at once.
  m_processes.CloseHandle(process);
  m_bUpdaterStarted = true;
  return true;
}

UpdatePhase UpdateFlow::Phase() const {
  // A running check counts first, even after an updater was started.
  if (m_pCheck->m_bUpdateChecking != 0) return UpdatePhase::kChecking;
  return m_bUpdaterStarted ? UpdatePhase::kUpdaterStarted : UpdatePhase::kIdle;
}
