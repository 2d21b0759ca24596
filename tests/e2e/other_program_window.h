#pragma once
// A window of "another program" on a thread of this process that pumps its messages and counts
// the key-downs the window gets.
#include <windows.h>

#include <array>
#include <atomic>
#include <thread>

class OtherProgramWindow {
 public:
  OtherProgramWindow();
  ~OtherProgramWindow();
  OtherProgramWindow(const OtherProgramWindow&) = delete;
  OtherProgramWindow& operator=(const OtherProgramWindow&) = delete;

  HWND Window() const { return window_; }
  int KeyDowns(unsigned vk) const { return keyDowns_[vk & 0xFF]; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  void Run();

  std::thread thread_;
  std::atomic<bool> ready_{false};
  DWORD threadId_ = 0;
  HWND window_ = nullptr;
  std::array<std::atomic<int>, 256> keyDowns_{};
};
