#pragma once
// The tool's keyboard hook on a thread of this process that pumps its messages, beside a window
// of "another program" on the same thread that counts the key-downs it gets.
#include <windows.h>

#include <array>
#include <atomic>
#include <thread>

class HookHost {
 public:
  HookHost();
  ~HookHost();
  HookHost(const HookHost&) = delete;
  HookHost& operator=(const HookHost&) = delete;

  bool Installed() const { return hook_ != nullptr; }
  HWND OtherWindow() const { return other_; }
  int KeyDowns(unsigned vk) const { return keyDowns_[vk & 0xFF]; }

 private:
  static LRESULT CALLBACK OtherProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run();

  std::thread thread_;
  std::atomic<bool> ready_{false};
  DWORD threadId_ = 0;
  HWND other_ = nullptr;
  void* hook_ = nullptr;
  std::array<std::atomic<int>, 256> keyDowns_{};
};
