#include "ui/framework/wnd_timers.h"

bool CWndTimers::OnOwnThread() const { return GetWindowThreadProcessId(m_hWnd, nullptr) == GetCurrentThreadId(); }

void CWndTimers::StartTimer(unsigned id, std::uint32_t milliseconds) {
  if (OnOwnThread()) {
    ::SetTimer(m_hWnd, id, milliseconds, nullptr);
  } else {
    PostMessageA(m_hWnd, WM_FRAMEWORK_START_TIMER, id, static_cast<LPARAM>(milliseconds));
  }
}

void CWndTimers::StopTimer(unsigned id) {
  if (OnOwnThread()) {
    ::KillTimer(m_hWnd, id);
  } else {
    PostMessageA(m_hWnd, WM_FRAMEWORK_STOP_TIMER, id, 0);
  }
}
