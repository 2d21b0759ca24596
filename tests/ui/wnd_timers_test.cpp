// Window timers as the timer port: started or stopped from any thread, they fire on the window's
// own thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/dialog.h"
#include "ui/framework/wnd_timers.h"

namespace {

constexpr UINT_PTR kTimer = 7;

// A modeless dialog on the test's thread that counts its timer's firings and notes the thread
// each one ran on.
class TimedDialog : public CDialog {
 public:
  TimedDialog() : CDialog(IDD_TEST_CONTROLS) {}

  int fires = 0;
  DWORD firedOn = 0;

 protected:
  BOOL OnInitDialog() override {
    OnTimer(kTimer, [this] {
      ++fires;
      firedOn = GetCurrentThreadId();
    });
    return TRUE;
  }
};

// Runs the call on a thread of its own and waits for it.
template <typename Call>
void FromAnotherThread(Call call) {
  std::thread(call).join();
}

bool FrameworkRequestPending(HWND window) {
  MSG message;
  return PeekMessageA(&message, window, WM_FRAMEWORK_START_TIMER, WM_FRAMEWORK_STOP_TIMER, PM_NOREMOVE) != FALSE;
}

TEST(WndTimers, StartedFromAnotherThreadItFiresOnTheWindowsThreadUntilStoppedFromThere) {
  TimedDialog dialog;
  ASSERT_TRUE(dialog.Create());
  CWndTimers timers(dialog.m_hWnd);

  FromAnotherThread([&] { timers.StartTimer(kTimer, 20); });
  EXPECT_TRUE(FrameworkRequestPending(dialog.m_hWnd)) << "the window's thread is asked to start it";
  ASSERT_TRUE(PumpUntil([&] { return dialog.fires >= 3; }));
  EXPECT_EQ(dialog.firedOn, GetCurrentThreadId());

  FromAnotherThread([&] { timers.StopTimer(kTimer); });
  PumpUntil([&] { return !FrameworkRequestPending(dialog.m_hWnd); });
  const int firesAtStop = dialog.fires;
  PumpFor(200);
  EXPECT_EQ(dialog.fires, firesAtStop);
  EXPECT_FALSE(::KillTimer(dialog.m_hWnd, kTimer)) << "no timer is left running";
  dialog.DestroyWindow();
}

TEST(WndTimers, OnTheWindowsOwnThreadStartAndStopActAtOnce) {
  TimedDialog dialog;
  ASSERT_TRUE(dialog.Create());
  CWndTimers timers(dialog.m_hWnd);

  timers.StartTimer(kTimer, 20);
  EXPECT_FALSE(FrameworkRequestPending(dialog.m_hWnd));
  ASSERT_TRUE(PumpUntil([&] { return dialog.fires >= 2; }));
  EXPECT_EQ(dialog.firedOn, GetCurrentThreadId());

  timers.StopTimer(kTimer);
  EXPECT_FALSE(FrameworkRequestPending(dialog.m_hWnd));
  EXPECT_FALSE(::KillTimer(dialog.m_hWnd, kTimer)) << "already stopped, before any message ran";
  const int firesAtStop = dialog.fires;
  PumpFor(200);
  EXPECT_EQ(dialog.fires, firesAtStop);
  dialog.DestroyWindow();
}

}  // namespace
