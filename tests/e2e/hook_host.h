#pragma once
// The tool's keyboard hook installed by this process from the calling thread, as the main
// window installs it, and removed again with the host.
class HookHost {
 public:
  HookHost();
  ~HookHost();
  HookHost(const HookHost&) = delete;
  HookHost& operator=(const HookHost&) = delete;

  bool Installed() const { return hook_ != nullptr; }

 private:
  void* hook_ = nullptr;
};
