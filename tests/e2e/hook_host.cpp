/*
 * Holds a keyboard hook installed at construction and removed at destruction.
 */
#include "tests/e2e/hook_host.h"

#include <utility>

#include "automation/key_hook.h"

HookHost::HookHost(const std::atomic<int>& kbOperate)
    : HookHost([&kbOperate](const platform::KeyHookEvent& event) {
        // kbOperate is captured by reference and read at each event, so it must outlive the host.
        return FilterGameKey(platform::SystemGameDesktop(), event, kbOperate.load());
      }) {}

HookHost::HookHost(platform::KeyHookFilter filter) : hook_(platform::InstallKeyboardHook(std::move(filter))) {}

HookHost::~HookHost() {
  if (hook_ != nullptr) platform::RemoveKeyboardHook(hook_);
}
