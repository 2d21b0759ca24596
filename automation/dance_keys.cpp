/*
 * Turns arrow codes into their direction texts and virtual keys, converts the hotkey control's
 * modifier flags into RegisterHotKey flags through a fixed table, and taps whatever key a
 * WM_TAP_ARROW message names.
 */
#include "automation/dance_keys.h"

#include "automation/game_facts.h"
#include "automation/keystrokes.h"
#include "base/debug_trace.h"

namespace {

// Indexed directly by arrow code; the empty first entry keeps index and code equal.
constexpr const char* kArrowTexts[] = {"", "上", "下", "左", "右"};

// The unsigned compare also rejects the negative ints ArrowText casts in, since they wrap to very
// large values.
bool IsArrowCode(std::uintptr_t code) { return code >= game::kUp && code <= game::kRight; }

}  // namespace

const char* ArrowText(int code) { return IsArrowCode(static_cast<std::uintptr_t>(code)) ? kArrowTexts[code] : ""; }

// Only the six listed values map; any value with an extra bit, such as the extended-key flag,
// matches no case and gives 0.
unsigned HotkeyModifiersToRegister(int controlFlags) {
  switch (controlFlags) {
    case kModShift:
      return kHotkeyModShift;
    case kModCtrl:
      return kHotkeyModControl;
    case kModShift | kModCtrl:
      return kHotkeyModShift | kHotkeyModControl;
    case kModAlt:
      return kHotkeyModAlt;
    case kModShift | kModAlt:
      return kHotkeyModShift | kHotkeyModAlt;
    case kModCtrl | kModAlt:
      return kHotkeyModControl | kHotkeyModAlt;
    default:
      return 0;
  }
}

void TapArrowMessage(platform::GameDesktop& desktop, platform::Time& time, std::uintptr_t wParam) {
  if (IsArrowCode(wParam)) {
    DebugTrace("%s", kArrowTexts[wParam]);
    TapKeyExtended(desktop, time, game::kArrowKeys[wParam], 0);
    return;
  }
  // Any other value is sent as the virtual key itself, with no trace.
  TapKeyExtended(desktop, time, static_cast<unsigned>(wParam), 0);
}
