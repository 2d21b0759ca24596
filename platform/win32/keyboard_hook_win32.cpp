#include <windows.h>

#include <thread>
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

// The hook's own thread: it installs the hook, reports, and pumps messages until told to quit.
struct HookThread {
  std::thread thread;
  DWORD threadId = 0;
  HHOOK hook = nullptr;
};

void RunHookThread(HookThread& self, HANDLE installed) {
  MSG message;
  // Makes the thread's message queue, so that the quit message cannot arrive before it.
  PeekMessageA(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  self.threadId = GetCurrentThreadId();
  self.hook = SetWindowsHookExA(WH_KEYBOARD_LL, LowLevelKeyboardProc, GetModuleHandleA(nullptr), 0);
  const bool hooked = self.hook != nullptr;
  SetEvent(installed);
  if (!hooked) return;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  UnhookWindowsHookEx(self.hook);
}

}  // namespace

void* InstallKeyboardHook(KeyHookFilter filter) {
  HANDLE installed = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  if (installed == nullptr) return nullptr;
  g_filter = std::move(filter);
  auto* self = new HookThread;
  self->thread = std::thread(RunHookThread, std::ref(*self), installed);
  WaitForSingleObject(installed, INFINITE);
  CloseHandle(installed);
  if (self->hook == nullptr) {
    self->thread.join();
    delete self;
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
  g_filter = nullptr;
}

}  // namespace platform
