#include "automation/keystrokes.h"

namespace {

void SendKey(platform::GameDesktop& desktop, unsigned vk, unsigned flags, int modifiers) {
  desktop.SendKeyEvent(vk, desktop.ScanCode(vk), flags, static_cast<std::uintptr_t>(modifiers));
}

void SendModifier(platform::GameDesktop& desktop, unsigned vk, bool down) {
  desktop.SendKeyEvent(vk, desktop.ScanCode(vk), down ? 0 : platform::kKeyEventUp, 0);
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
  if (vk == 0) return;
  HoldModifiers(desktop, modifiers, true);
  SendKey(desktop, vk, 0, modifiers);
  time.Pause(50);
  if (modifiers == kModAlt) {
    SendKey(desktop, vk, platform::kKeyEventUp, modifiers);
    HoldModifiers(desktop, modifiers, false);
  } else {
    HoldModifiers(desktop, modifiers, false);
    SendKey(desktop, vk, platform::kKeyEventUp, modifiers);
  }
}

void TapKeyExtended(platform::GameDesktop& desktop, platform::Time& time, unsigned vk, int modifiers) {
  if (vk == 0) return;
  const bool altAlone = modifiers == kModAlt;
  HoldModifiers(desktop, modifiers, true);
  SendKey(desktop, vk, platform::kKeyEventUp | platform::kKeyEventExtended, modifiers);
  time.Pause(altAlone ? 40 : 20);
  if (altAlone) {
    SendKey(desktop, vk, platform::kKeyEventExtended, modifiers);
    HoldModifiers(desktop, modifiers, false);
  } else {
    HoldModifiers(desktop, modifiers, false);
    SendKey(desktop, vk, platform::kKeyEventExtended, modifiers);
  }
}
