// The footer's switches (speed mode, automatic ready, start boost): loading them into their
// check boxes, their click handlers, the start boost's timers and message, and the timers that
// start-up and the speed mode run.
#include "app/win32/crash_handler.h"
#include "app/win32/main_dlg.h"
#include "automation/game_window.h"
#include "base/config.h"
#include "base/window_messages.h"
#include "platform/worker.h"
#include "res/resource.h"
#include "ui/framework/wnd_timers.h"

namespace {

constexpr UINT_PTR kSpeedModeTimer = 20002;
constexpr UINT_PTR kApplySwitchesTimer = 20004;
constexpr UINT kStartUpDelay = 100;
constexpr UINT kSpeedModePeriod = 600000;

int CheckOf(bool on) { return on ? BST_CHECKED : BST_UNCHECKED; }

}  // namespace

// The game path copy and the three switches as Config.ini holds them.
void CMainDlg::LoadSwitches() {
  m_strGamePath = ReadConfigText("GeneralCfg", "GamePath");
  Button(IDC_SPEED_MODE).SetCheck(CheckOf(ReadConfigInt("GeneralCfg", "VerySuperMode", 0) != 0));
  Button(IDC_RUN_ADD).SetCheck(CheckOf(ReadConfigInt("GeneralCfg", "RunAdd", 0) != 0));
  Button(IDC_AUTO_PREPARE).SetCheck(CheckOf(ReadConfigInt("GeneralCfg", "AutoPrepare", 0) != 0));
}

// The state the start boost's worker shares with this window: the game window as found now, the
// Windows 7 test, and this window's timers. A crash releases an up arrow a boost holds.
void CMainDlg::CreateBoostContext() {
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  m_pBoost = std::make_shared<BoostContext>(desktop, platform::SystemTime(), std::make_shared<CWndTimers>(m_hWnd),
                                            IsWindows7(desktop.SystemVersion()));
  m_pBoost->m_hwndGame = static_cast<std::uintptr_t>(FindGameWindow(desktop));
  SetCrashCleanup([boost = m_pBoost] { ReleaseBoostKey(*boost); });
}

// The click handlers, the start boost's timers and message, and the start-up timer that applies
// the switches; the speed mode's timer does nothing and goes to the default processing.
void CMainDlg::BindSwitches() {
  OnCommand(IDC_SPEED_MODE, [this] { OnSpeedModeClicked(); });
  OnCommand(IDC_AUTO_PREPARE, [this] { OnAutoPrepareClicked(); });
  OnCommand(IDC_RUN_ADD, [this] { OnRunAddClicked(); });
  OnTimer(kBoostEndTimer, [this] {
    OnBoostEndTimer(*m_pBoost);
    RefreshStatus();
  });
  OnTimer(kRearmPollTimer, [this] {
    OnRearmPollTimer(*m_pBoost);
    RefreshStatus();
  });
  OnMessage(WM_RUN_ADD_REPRESS, [this](WPARAM, LPARAM) {
    OnRePressMessage(*m_pBoost);
    RefreshStatus();
    return LRESULT{0};
  });
  OnTimer(kApplySwitchesTimer, [this] { OnApplySwitchesTimer(); });
  SetTimer(kApplySwitchesTimer, kStartUpDelay);
}

void CMainDlg::OnSpeedModeClicked() {
  const bool on = Button(IDC_SPEED_MODE).GetCheck() == BST_CHECKED;
  KillTimer(kSpeedModeTimer);
  if (on) SetTimer(kSpeedModeTimer, kSpeedModePeriod);
  WriteConfigSwitch("GeneralCfg", "VerySuperMode", on);
}

void CMainDlg::OnAutoPrepareClicked() {
  const bool on = Button(IDC_AUTO_PREPARE).GetCheck() == BST_CHECKED;
  SetAutoPrepare(m_pBoost, platform::SystemWorkers(), on);
  WriteConfigSwitch("GeneralCfg", "AutoPrepare", on);
}

void CMainDlg::OnRunAddClicked() {
  const bool on = Button(IDC_RUN_ADD).GetCheck() == BST_CHECKED;
  SetRunAdd(m_pBoost, platform::SystemWorkers(), on);
  WriteConfigSwitch("GeneralCfg", "RunAdd", on);
  RefreshStatus();
}

// Applies the switches once, 100 ms after initialisation, as if the user had clicked them.
void CMainDlg::OnApplySwitchesTimer() {
  KillTimer(kApplySwitchesTimer);
  OnAutoPrepareClicked();
  OnRunAddClicked();
}
