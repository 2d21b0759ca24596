#pragma once
// The tool's keyboard hook installed by this process from the calling thread, as the main
// window installs it, and removed again with the host.
#include "platform/keyboard_hook.h"

class HookHost {
 public:
  HookHost();
  // Another filter in place of the tool's.
  explicit HookHost(platform::KeyHookFilter filter);
  ~HookHost();
  HookHost(const HookHost&) = delete;
  HookHost& operator=(const HookHost&) = delete;

  bool Installed() const { return hook_ != nullptr; }

 private:
  void* hook_ = nullptr;
};
