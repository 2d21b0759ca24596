#pragma once
// The dance's keys: the direction texts of the arrow codes, the hotkey's modifier conversion and
// the arrow tap that WM_TAP_ARROW asks for.
#include <cstdint>

#include "platform/game_desktop.h"
#include "platform/time.h"
#include "res/resource.h"

// The dance's hotkey identifier, also the identifier of both hotkey controls.
constexpr int kDanceHotkeyId = IDC_DANCE_HOTKEY;

// RegisterHotKey modifier flags.
constexpr unsigned kHotkeyModAlt = 1;
constexpr unsigned kHotkeyModControl = 2;
constexpr unsigned kHotkeyModShift = 4;

// "上", "下", "左", "右" for codes 1 to 4; empty for any other code.
const char* ArrowText(int code);

// The hotkey control's modifier flags (1 Shift, 2 Ctrl, 4 Alt, 8 extended key) as RegisterHotKey
// flags: one modifier or a combination of two; 0, all three, and anything else give none.
unsigned HotkeyModifiersToRegister(int controlFlags);

// WM_TAP_ARROW: 1 to 4 tap the up, down, left or right arrow (tracing its direction text), any
// other value is tapped as a virtual key itself; 0 sends nothing. Extended taps, no modifiers.
void TapArrowMessage(platform::GameDesktop& desktop, platform::Time& time, std::uintptr_t wParam);
