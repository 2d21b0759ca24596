#pragma once
// Synthetic keystrokes with scan codes and exact pauses. Every key event carries the scan code
// that the system maps to its virtual key.
#include <cstdint>

#include "platform/game_desktop.h"
#include "platform/time.h"

// Modifier flags, added together (the hotkey control's encoding).
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;
constexpr int kModAlt = 4;

constexpr unsigned kVkShift = 16;
constexpr unsigned kVkControl = 17;
constexpr unsigned kVkAlt = 18;

// Every key event the tool sends carries this tag in its extra information, the modifiers in the
// low byte, so the keyboard hook tells the tool's own keys from other programs'.
constexpr std::uintptr_t kToolKeyTag = 0x54565800;
constexpr std::uintptr_t ToolKeyExtra(int modifiers) {
  return kToolKeyTag | static_cast<std::uintptr_t>(modifiers & 0xFF);
}
constexpr bool IsToolKey(std::uintptr_t extra) { return (extra & ~std::uintptr_t{0xFF}) == kToolKeyTag; }

// Down: Ctrl, Shift, Alt as flagged. Up: Alt, Shift, Ctrl. Extra information: the tag alone.
void HoldModifiers(platform::GameDesktop& desktop, int modifiers, bool down);

// Key down, 50 ms, key up, inside the modifiers: with Alt alone the key goes up before Alt,
// otherwise the modifiers go up first. Nothing for key 0. Extra information: the tag and the modifiers.
void PressKey(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers);

// The extended-key tap of the arrows: key up, then key down after 20 ms (40 ms with Alt alone),
// leaving the key down. Nothing for key 0. Extra information: the tag and the modifiers.
void TapKeyExtended(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers);

// The release of an arrow a tap left down (extended key-up), tagged as the tool's.
void ReleaseKeyExtended(platform::GameDesktop& desktop, unsigned vk);
