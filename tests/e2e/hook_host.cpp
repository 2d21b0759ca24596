#include "tests/e2e/hook_host.h"

#include "automation/key_hook.h"
#include "platform/keyboard_hook.h"

HookHost::HookHost()
    : hook_(platform::InstallKeyboardHook(
          [](const platform::KeyHookEvent& event) { return FilterGameKey(platform::SystemGameDesktop(), event); })) {}

HookHost::~HookHost() {
  if (hook_ != nullptr) platform::RemoveKeyboardHook(hook_);
}
