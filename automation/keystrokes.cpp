/*
 * Builds key sequences out of single key events. Modifiers go down as Ctrl, Shift, Alt and come up
 * in the reverse order. Every event carries the tool's tag, so the hook can tell these keys apart.
 * PressKey gives a whole press. TapKeyExtended leaves an arrow held, and ReleaseKeyExtended ends
 * it.
 */
#include "automation/keystrokes.h"

namespace {

void SendKey(platform::GameDesktop& desktop, unsigned vk, unsigned flags, int modifiers) {
  desktop.SendKeyEvent(vk, desktop.ScanCode(vk), flags, ToolKeyExtra(modifiers));
}

void SendModifier(platform::GameDesktop& desktop, unsigned vk, bool down) {
  // Modifier events carry the tag without modifier bits, unlike the key events they surround.
  desktop.SendKeyEvent(vk, desktop.ScanCode(vk), down ? 0 : platform::kKeyEventUp, kToolKeyTag);
}

// The key's last event and the release of the modifiers: with Alt alone the key goes first,
// otherwise the modifiers are released before it.
void FinishKey(platform::GameDesktop& desktop, unsigned vk, unsigned flags, int modifiers) {
  if (modifiers == kModAlt) {
    SendKey(desktop, vk, flags, modifiers);
    HoldModifiers(desktop, modifiers, false);
  } else {
    HoldModifiers(desktop, modifiers, false);
    SendKey(desktop, vk, flags, modifiers);
  }
}

}  // namespace

void HoldModifiers(platform::GameDesktop& desktop, int modifiers, bool down) {
  if (down) {
    if (modifiers & kModCtrl) SendModifier(desktop, kVkControl, true);
    if (modifiers & kModShift) SendModifier(desktop, kVkShift, true);
    if (modifiers & kModAlt) SendModifier(desktop, kVkAlt, true);
  } else {
    if (modifiers & kModAlt) SendModifier(desktop, kVkAlt, false);
    if (modifiers & kModShift) SendModifier(desktop, kVkShift, false);
    if (modifiers & kModCtrl) SendModifier(desktop, kVkControl, false);
  }
}

void PressKey(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers) {
  // Key 0 is the empty entry, as in the arrow key table's first slot, and sends nothing, not even
  // the modifiers.
  if (vk == 0) return;
  HoldModifiers(desktop, modifiers, true);
  SendKey(desktop, vk, 0, modifiers);
  time.Pause(50);
  FinishKey(desktop, vk, platform::kKeyEventUp, modifiers);
}

void TapKeyExtended(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers) {
  if (vk == 0) return;
  HoldModifiers(desktop, modifiers, true);
  // The release goes first, so an arrow still held from the previous tap is lifted before it is
  // pressed again.
  SendKey(desktop, vk, platform::kKeyEventUp | platform::kKeyEventExtended, modifiers);
  time.Pause(modifiers == kModAlt ? 40 : 20);
  // The flags here are extended alone, with no up flag, so this last event is the key-down that
  // stays held.
  FinishKey(desktop, vk, platform::kKeyEventExtended, modifiers);
}

void ReleaseKeyExtended(platform::GameDesktop& desktop, unsigned vk) {
  SendKey(desktop, vk, platform::kKeyEventUp | platform::kKeyEventExtended, 0);
}
