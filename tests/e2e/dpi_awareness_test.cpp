// Per-thread DPI awareness through the desktop adapter: only the thread that enters it becomes
// per-monitor aware, and restoring gives that thread its earlier awareness back.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/game_desktop.h"
#include "tests/e2e/dpi_functions.h"

namespace {

// The awareness that a thread has before it sets one of its own.
DPI_AWARENESS_CONTEXT FreshThreadAwareness() {
  DPI_AWARENESS_CONTEXT awareness = nullptr;
  std::thread([&] { awareness = Dpi().get(); }).join();
  return awareness;
}

TEST(ThreadDpiAwareness, EnteringTouchesOnlyTheCallingThreadAndRestoreGivesTheEarlierAwarenessBack) {
  ASSERT_TRUE(Dpi().Present());
  const DPI_AWARENESS_CONTEXT processDefault = FreshThreadAwareness();
  struct Case {
    const char* name;
    DPI_AWARENESS_CONTEXT earlier;  // null: the thread never set one
  };
  const Case cases[] = {
      {"unaware", DPI_AWARENESS_CONTEXT_UNAWARE},
      {"system aware", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE},
      {"the process default", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A neighbour thread with an awareness of its own, unaware, running while this one enters.
    std::atomic<int> step{0};
    bool neighbourUnawareThroughout = false;
    std::thread neighbour([&] {
      Dpi().set(DPI_AWARENESS_CONTEXT_UNAWARE);
      step = 1;
      while (step != 2) Sleep(1);
      neighbourUnawareThroughout = Dpi().equal(Dpi().get(), DPI_AWARENESS_CONTEXT_UNAWARE) != FALSE;
      step = 3;
    });
    std::thread([&] {
      if (c.earlier != nullptr) {
        EXPECT_NE(Dpi().set(c.earlier), nullptr);
      }
      const DPI_AWARENESS_CONTEXT before = Dpi().get();
      while (step != 1) Sleep(1);

      const std::uintptr_t previous = platform::SystemGameDesktop().EnterPerMonitorDpiAwareness();
      EXPECT_NE(previous, 0u);
      EXPECT_TRUE(Dpi().PerMonitorAware());
      step = 2;
      while (step != 3) Sleep(1);
      EXPECT_TRUE(Dpi().equal(FreshThreadAwareness(), processDefault)) << "the process default is untouched";

      platform::SystemGameDesktop().RestoreDpiAwareness(previous);
      EXPECT_TRUE(Dpi().equal(Dpi().get(), before));
      if (c.earlier != nullptr) {
        EXPECT_FALSE(Dpi().PerMonitorAware());
      }
    }).join();
    neighbour.join();
    EXPECT_TRUE(neighbourUnawareThroughout);
  }
}

}  // namespace
