#pragma once
// The tool's keyboard hook installed by this process from the calling thread, as the main
// window installs it, and removed again with the host.
#include <atomic>

#include "platform/keyboard_hook.h"

class HookHost {
 public:
  // The tool's filter, reading the program's hold on the up arrow at every event.
  explicit HookHost(const std::atomic<int>& kbOperate);
  // Another filter in place of the tool's.
  explicit HookHost(platform::KeyHookFilter filter);
  ~HookHost();
  HookHost(const HookHost&) = delete;
  HookHost& operator=(const HookHost&) = delete;

  bool Installed() const { return hook_ != nullptr; }

 private:
  void* hook_ = nullptr;
};
