#include <windows.h>

#include <thread>
#include <utility>

#include "platform/debug_output.h"
#include "platform/hook_watchdog.h"
#include "platform/keyboard_hook.h"

namespace platform {
namespace {

// How often the hook's thread checks that the system still calls its hooks.
constexpr UINT kWatchdogPeriod = 1000;

// The hook's own thread: it installs the hooks, reports, watches them and pumps messages until
// told to quit. Beside the keyboard hook, a mouse hook only stamps the time, since mouse input
// moves the system's last-input time too.
struct HookThread {
  std::thread thread;
  DWORD threadId = 0;
  HHOOK keyboard = nullptr;
  HHOOK mouse = nullptr;
  HookWatchdog watchdog{GetTickCount()};
};

KeyHookFilter g_filter;
// The one hook thread of the process; its hooks, timer and watchdog are used on that thread only.
HookThread* g_hookThread = nullptr;

LRESULT CALLBACK LowLevelKeyboardProc(int code, WPARAM wParam, LPARAM lParam) {
  // A negative code must go on untouched.
  if (code >= 0) {
    // Stamped before the filter runs: a filter that answers late has still seen this event.
    g_hookThread->watchdog.Seen(GetTickCount());
    const auto* info = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const KeyHookEvent event{code, static_cast<std::uint32_t>(wParam), static_cast<std::uint32_t>(info->vkCode),
                             static_cast<std::uint32_t>(info->flags), info->dwExtraInfo};
    if (g_filter && g_filter(event)) return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK LowLevelMouseProc(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0) g_hookThread->watchdog.Seen(GetTickCount());
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

void Unhook(HookThread& self) {
  if (self.keyboard != nullptr) UnhookWindowsHookEx(self.keyboard);
  if (self.mouse != nullptr) UnhookWindowsHookEx(self.mouse);
  self.keyboard = nullptr;
  self.mouse = nullptr;
}

// True when the keyboard hook is in place; the mouse hook only helps the watchdog.
bool Hook(HookThread& self) {
  HINSTANCE module = GetModuleHandleA(nullptr);
  self.keyboard = SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelKeyboardProc, module, 0);
  self.mouse = SetWindowsHookExA(WH_MOUSE_LL, LowLevelMouseProc, module, 0);
  return self.keyboard != nullptr;
}

// Windows removes a low-level hook without notice once it answers late; input that the system
// saw and no hook saw shows it, and the hooks are put back.
VOID CALLBACK CheckHooks(HWND, UINT, UINT_PTR, DWORD) {
  HookThread& self = *g_hookThread;
  const DWORD now = GetTickCount();
  LASTINPUTINFO input{sizeof input, 0};
  if (!GetLastInputInfo(&input) || !self.watchdog.Check(input.dwTime, now)) return;
  Unhook(self);
  const bool hooked = Hook(self);
  self.watchdog.Reinstalled(now);
  WriteDebugOutput(hooked ? "keyboard hook reinstalled\n" : "keyboard hook lost, reinstalling failed\n");
}

void RunHookThread(HookThread& self, HANDLE installed) {
  MSG message;
  // Makes the thread's message queue, so that the quit message cannot arrive before it.
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  self.threadId = GetCurrentThreadId();
  const bool hooked = Hook(self);
  if (!hooked) Unhook(self);
  SetEvent(installed);
  if (!hooked) return;
  const UINT_PTR timer = SetTimer(nullptr, 0, kWatchdogPeriod, CheckHooks);
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  KillTimer(nullptr, timer);
  Unhook(self);
}

}  // namespace

void* InstallKeyboardHook(KeyHookFilter filter) {
  HANDLE installed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (installed == nullptr) return nullptr;
  g_filter = std::move(filter);
  auto* self = new HookThread;
  g_hookThread = self;
  self->thread = std::thread(RunHookThread, std::ref(*self), installed);
  WaitForSingleObject(installed, INFINITE);
  CloseHandle(installed);
  if (self->keyboard == nullptr) {
    self->thread.join();
    delete self;
    g_hookThread = nullptr;
    g_filter = nullptr;
    return nullptr;
  }
  return self;
}

void RemoveKeyboardHook(void* hook) {
  auto* self = static_cast<HookThread*>(hook);
  PostThreadMessageA(self->threadId, WM_QUIT, 0, 0);
  self->thread.join();
  delete self;
  g_hookThread = nullptr;
  g_filter = nullptr;
}

KeyboardHookReport KeyboardHookStatus(void* hook) {
  const HookWatchdog& watchdog = static_cast<const HookThread*>(hook)->watchdog;
  const unsigned reinstalls = watchdog.Reinstalls();
  return {reinstalls, reinstalls == 0 ? 0 : GetTickCount() - watchdog.LastReinstall()};
}

}  // namespace platform
