#include "tests/e2e/hook_host.h"

#include <utility>

#include "automation/key_hook.h"

HookHost::HookHost()
    : HookHost(
          [](const platform::KeyHookEvent& event) { return FilterGameKey(platform::SystemGameDesktop(), event); }) {}

HookHost::HookHost(platform::KeyHookFilter filter) : hook_(platform::InstallKeyboardHook(std::move(filter))) {}

HookHost::~HookHost() {
  if (hook_ != nullptr) platform::RemoveKeyboardHook(hook_);
}
