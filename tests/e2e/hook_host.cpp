#include "tests/e2e/hook_host.h"

#include "automation/key_hook.h"
#include "platform/keyboard_hook.h"

HookHost::HookHost() {
  thread_ = std::thread([this] { Run(); });
  while (!ready_) Sleep(10);
}

HookHost::~HookHost() {
  PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
  thread_.join();
}

LRESULT CALLBACK HookHost::OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<HookHost*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (self != nullptr && message == WM_KEYDOWN) ++self->keyDowns_[wParam & 0xFF];
  return DefWindowProcA(window, message, wParam, lParam);
}

void HookHost::Run() {
  threadId_ = GetCurrentThreadId();
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = OtherProc;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "TavrixTestOtherProgram";
  RegisterClassA(&windowClass);
  other_ = CreateWindowExA(0, windowClass.lpszClassName, "another program", WS_OVERLAPPEDWINDOW, 1100, 40, 160, 120,
                           nullptr, nullptr, windowClass.hInstance, nullptr);
  SetWindowLongPtrA(other_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  ShowWindow(other_, SW_SHOWNOACTIVATE);
  hook_ = platform::InstallKeyboardHook(
      [](const platform::KeyHookEvent& event) { return FilterGameKey(platform::SystemGameDesktop(), event); });
  ready_ = true;
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  if (hook_ != nullptr) platform::RemoveKeyboardHook(hook_);
  DestroyWindow(other_);
}
