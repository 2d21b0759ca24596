/*
 * Starts and stops a window's timers from any thread: the window's own thread calls the system
 * directly, and any other thread posts a framework request that WindowProc carries out.
 */
#include "ui/framework/wnd_timers.h"

// Compares the window's creating thread with the calling thread.
bool CWndTimers::OnOwnThread() const { return GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId(); }

void CWndTimers::StartTimer(unsigned id, std::uint32_t milliseconds) {
  if (OnOwnThread()) {
    ::SetTimer(m_hWnd, id, milliseconds, nullptr);
  } else {
    m_window.Post(WM_FRAMEWORK_START_TIMER, id, static_cast<std::intptr_t>(milliseconds));
  }
}

void CWndTimers::StopTimer(unsigned id) {
  if (OnOwnThread()) {
    ::KillTimer(m_hWnd, id);
  } else {
    m_window.Post(WM_FRAMEWORK_STOP_TIMER, id, 0);
  }
}
