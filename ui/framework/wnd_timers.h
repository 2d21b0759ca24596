#pragma once
// The timers of a framework window as the timer port: a thread that does not own the window
// asks the window's own thread to start or stop the timer, since only that thread may.
#include <windows.h>

#include "platform/message_target.h"
#include "platform/time.h"

// Framework-internal requests that a window's thread handles for other threads.
constexpr UINT WM_FRAMEWORK_START_TIMER = WM_APP + 0x3F01;  // wParam timer, lParam period
constexpr UINT WM_FRAMEWORK_STOP_TIMER = WM_APP + 0x3F02;   // wParam timer

class CWndTimers final : public platform::Timers {
 public:
  explicit CWndTimers(HWND window) : m_hWnd(window), m_window(window) {}
  void StartTimer(unsigned id, std::uint32_t milliseconds) override;
  void StopTimer(unsigned id) override;

 private:
  bool OnOwnThread() const;
  HWND m_hWnd;
  platform::WindowMessageTarget m_window;
};
