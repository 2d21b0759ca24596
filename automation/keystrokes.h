#pragma once
// Synthetic keystrokes with scan codes and exact pauses. Every key event carries the scan code
// that the system maps to its virtual key.
#include "platform/game_desktop.h"
#include "platform/time.h"

// Modifier flags, added together (the hotkey control's encoding).
constexpr int kModShift = 1;
constexpr int kModCtrl = 2;
constexpr int kModAlt = 4;

constexpr unsigned kVkShift = 16;
constexpr unsigned kVkControl = 17;
constexpr unsigned kVkAlt = 18;

// Down: Ctrl, Shift, Alt as flagged. Up: Alt, Shift, Ctrl. Extra information 0.
void HoldModifiers(platform::GameDesktop& desktop, int modifiers, bool down);

// Key down, 50 ms, key up, inside the modifiers: with Alt alone the key goes up before Alt,
// otherwise the modifiers go up first. Nothing for key 0. Extra information: the modifiers.
void PressKey(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers);

// The extended-key tap of the arrows: key up, then key down after 20 ms (40 ms with Alt alone),
// leaving the key down. Nothing for key 0. Extra information: the modifiers.
void TapKeyExtended(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers);
