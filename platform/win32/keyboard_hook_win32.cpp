#include <windows.h>

#include <utility>

#include "platform/keyboard_hook.h"

namespace platform {
namespace {

KeyHookFilter g_filter;

LRESULT CALLBACK LowLevelKeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  // A negative code must go on untouched.
  if (code >= 0 && g_filter) {
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const KeyHookEvent event{code, static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(info->vkCode),
                             static_cast<std::uint32_t>(info->flags)};
    if (g_filter(event)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void* InstallKeyboardHook(KeyHookFilter filter) {
  g_filter = std::move(filter);
  return SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelKeyboardProc, GetModuleHandleA(nullptr), 0);
}

void RemoveKeyboardHook(void* hook) {
  UnhookWindowsHookEx(static_cast<HHOOK>(hook));
  g_filter = nullptr;
}

}  // namespace platform
