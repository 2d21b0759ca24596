#pragma once
// The dance's switch and hotkey without the main window: which settings register the system's
// hotkey, what the hidden hotkey control shows, and whether a hotkey press starts a pass. The
// main window reads the settings, hands them over and does what the answer asks.
#include <cstdint>

// F3: the dance's hotkey until the player picks another.
constexpr unsigned kDefaultDanceKey = 114;

// The [DanceCfg] settings as Config.ini holds them.
struct DanceSettings {
  bool on = false;
  unsigned key = kDefaultDanceKey;  // virtual-key code
  unsigned modifiers = 0;           // the hotkey control's flags: 1 Shift, 2 Ctrl, 4 Alt, 8 extended key
};

// What the main window does with the system's hotkey: unregister it, show the key in the hidden
// hotkey control, register it anew; nothing when `apply` is false.
struct DanceHotkey {
  bool apply = false;
  unsigned key = 0;
  unsigned modifiers = 0;          // RegisterHotKey's flags
  std::uint16_t controlValue = 0;  // the key in the low byte, the control's flags in the high byte
  bool operator==(const DanceHotkey&) const = default;
};

class DanceState {
 public:
  // Start-up: a dance switched on in an earlier session answers its hotkey from the start; with
  // the dance off the key stays free for other programs.
  DanceHotkey OnStart(const DanceSettings& saved);
  // The settings dialog saved (WM_DANCE_HOTKEY): the switch is kept and the hotkey registered anew
  // whatever it says.
  DanceHotkey OnSettingsSaved(const DanceSettings& saved);
  // The system's hotkey with this identifier: true starts one dance pass.
  bool OnHotkey(std::uintptr_t id) const;

  bool On() const { return m_bDanceCheck; }

 private:
  // The switch as last read when the hotkey was registered.
  bool m_bDanceCheck = false;
};
