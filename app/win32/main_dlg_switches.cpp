// The footer's switches (speed mode, automatic ready, start boost): loading them into their
// check boxes, their click handlers and the timers that start-up and the speed mode run.
#include "app/config.h"
#include "app/win32/main_dlg.h"
#include "automation/kb_operate.h"
#include "res/resource.h"

namespace {

constexpr UINT_PTR kSpeedModeTimer = 20002;
constexpr UINT_PTR kApplySwitchesTimer = 20004;
constexpr UINT_PTR kRearmPollTimer = 20005;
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

// The click handlers and the start-up timer that applies them; the speed mode's timer does
// nothing and goes to the default processing.
void CMainDlg::BindSwitches() {
  OnCommand(IDC_SPEED_MODE, [this] { OnSpeedModeClicked(); });
  OnCommand(IDC_AUTO_PREPARE, [this] { OnAutoPrepareClicked(); });
  OnCommand(IDC_RUN_ADD, [this] { OnRunAddClicked(); });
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
  m_bAutoPrepare = on ? 1 : 0;
  WriteConfigSwitch("GeneralCfg", "AutoPrepare", on);
}

// While the start boost is on the keyboard hook lets the program's up arrow through.
void CMainDlg::OnRunAddClicked() {
  const bool on = Button(IDC_RUN_ADD).GetCheck() == BST_CHECKED;
  m_bRunAdd = on ? 1 : 0;
  g_bKBOperate = on ? 1 : 0;
  if (!on) KillTimer(kRearmPollTimer);
  WriteConfigSwitch("GeneralCfg", "RunAdd", on);
}

// Applies the switches once, 100 ms after initialisation, as if the user had clicked them.
void CMainDlg::OnApplySwitchesTimer() {
  KillTimer(kApplySwitchesTimer);
  OnAutoPrepareClicked();
  OnRunAddClicked();
}
