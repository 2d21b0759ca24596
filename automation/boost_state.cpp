/*
 * Each handler updates the atomic flags and returns the BoostActions the caller must perform, so
 * that key presses and timers stay outside this class.
 */
#include "automation/boost_state.h"

BoostActions BoostState::SetSwitch(bool on) {
  m_bRunAdd = on ? 1 : 0;
  m_bKBOperate = on ? 1 : 0;
  BoostActions actions;
  actions.stopRearmPoll = !on;
  return actions;
}

BoostActions BoostState::OnStartMarks(bool allLit) {
  int armed = 1;
  // The flag goes from 1 to 0 at most once, so among passes that see all marks lit only the first
  // fires. OnBoostEnd sets the flag back to 1.
  if (!allLit || !m_bRunKeyFlag.compare_exchange_strong(armed, 0)) return {};
  m_bKBOperate = 1;
  m_bUpHeld = 1;
  BoostActions actions;
  actions.pressUp = true;
  actions.startEndTimer = true;
  return actions;
}

void BoostState::OnPassWithoutBoost() { m_bKBOperate = 0; }

BoostActions BoostState::OnBoostEnd() {
  m_bRunKeyFlag = 1;
  m_bUpHeld = 0;
  m_bKBOperate = 0;
  BoostActions actions;
  actions.releaseUp = true;
  actions.stopEndTimer = true;
  actions.startRearmPoll = true;
  return actions;
}

BoostActions BoostState::OnRearmPoll(bool tealMark) {
  m_bKBOperate = tealMark && SwitchOn() ? 1 : 0;
  BoostActions actions;
  actions.stopRearmPoll = tealMark;
  return actions;
}

BoostActions BoostState::OnRePress() {
  // The pending flag starts at 1 and is never set again, so only the first message presses.
  if (m_bRePressPending.exchange(0) == 0) return {};
  m_bUpHeld = 1;
  BoostActions actions;
  actions.pressUp = true;
  actions.startEndTimer = true;
  return actions;
}

BoostActions BoostState::OnToolEnd() {
  BoostActions actions;
  actions.releaseUp = m_bUpHeld.exchange(0) != 0;
  return actions;
}

BoostPhase BoostState::Phase() const {
  // SetSwitch leaves m_bRunKeyFlag alone, so a fired boost reads as boosting until OnBoostEnd,
  // even if the switch goes off meanwhile.
  if (m_bUpHeld != 0 || m_bRunKeyFlag == 0) return BoostPhase::kBoosting;
  if (m_bRunAdd == 0) return BoostPhase::kOff;
  return m_bKBOperate != 0 ? BoostPhase::kArmed : BoostPhase::kRacing;
}

const char* BoostPhaseName(BoostPhase phase) {
  switch (phase) {
    case BoostPhase::kArmed:
      return "待命";
    case BoostPhase::kBoosting:
      return "加速中";
    case BoostPhase::kRacing:
      return "比赛中";
    case BoostPhase::kOff:
      break;
  }
  return "关闭";
}
