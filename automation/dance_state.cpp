/*
 * Turns saved dance settings into the hotkey action the main window takes and decides from the
 * stored switch whether a hotkey press starts a pass.
 */
#include "automation/dance_state.h"

#include "automation/dance_keys.h"

DanceHotkey DanceState::OnStart(const DanceSettings& saved) {
  if (!saved.on) return {};
  return OnSettingsSaved(saved);
}

DanceHotkey DanceState::OnSettingsSaved(const DanceSettings& saved) {
  m_bDanceCheck = saved.on;
  const unsigned controlFlags = saved.modifiers & 0xFF;
  // The control value packs the key's low byte under the flags; e.g. key 114 with flags 2 gives
  // 0x0272.
  return {true, saved.key, HotkeyModifiersToRegister(static_cast<int>(saved.modifiers)),
          static_cast<std::uint16_t>((saved.key & 0xFF) | (controlFlags << 8))};
}

bool DanceState::OnHotkey(std::uintptr_t id) const { return id == kDanceHotkeyId && m_bDanceCheck; }
