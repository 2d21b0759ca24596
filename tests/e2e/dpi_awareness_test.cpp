// Per-thread DPI awareness through the desktop adapter: the thread that enters a window's awareness
// takes exactly that window's, its neighbours and the process keep theirs, and restoring gives the
// thread its earlier awareness back. A window that is gone changes nothing.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/game_desktop.h"
#include "tests/e2e/dpi_functions.h"

namespace {

platform::WindowHandle AsHandle(HWND window) {
  return static_cast<platform::WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// The awareness that a thread has before it sets one of its own.
DPI_AWARENESS_CONTEXT FreshThreadAwareness() {
  DPI_AWARENESS_CONTEXT awareness = nullptr;
  std::thread([&] { awareness = Dpi().get(); }).join();
  return awareness;
}

// A window keeps the awareness of the thread that made it; this thread then has its own back.
HWND WindowOfAwareness(DPI_AWARENESS_CONTEXT awareness) {
  const DPI_AWARENESS_CONTEXT earlier = Dpi().set(awareness);
  HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  Dpi().set(earlier);
  return window;
}

struct Named {
  const char* name;
  DPI_AWARENESS_CONTEXT awareness;  // null: the thread never set one
};

TEST(ThreadDpiAwareness, EnteringAWindowsAwarenessTouchesOnlyTheCallingThreadAndRestoreGivesTheEarlierBack) {
  ASSERT_TRUE(Dpi().Present());
  const DPI_AWARENESS_CONTEXT processDefault = FreshThreadAwareness();
  const Named windows[] = {{"unaware window", DPI_AWARENESS_CONTEXT_UNAWARE},
                           {"system-aware window", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE},
                           {"per-monitor-aware window", DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE}};
  const Named threads[] = {{"unaware thread", DPI_AWARENESS_CONTEXT_UNAWARE},
                           {"system-aware thread", DPI_AWARENESS_CONTEXT_SYSTEM_AWARE},
                           {"thread of the process default", nullptr}};
  for (const Named& w : windows) {
    const HWND window = WindowOfAwareness(w.awareness);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Dpi().equal(Dpi().ofWindow(window), w.awareness));
    for (const Named& t : threads) {
      SCOPED_TRACE(testing::Message() << w.name << ", " << t.name);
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
        if (t.awareness != nullptr) {
          EXPECT_NE(Dpi().set(t.awareness), nullptr);
        }
        const DPI_AWARENESS_CONTEXT before = Dpi().get();
        while (step != 1) Sleep(1);

        const std::uintptr_t previous = platform::SystemGameDesktop().EnterWindowDpiAwareness(AsHandle(window));
        EXPECT_NE(previous, 0u);
        EXPECT_TRUE(Dpi().equal(Dpi().get(), w.awareness)) << "the thread has the window's awareness";
        step = 2;
        while (step != 3) Sleep(1);
        EXPECT_TRUE(Dpi().equal(FreshThreadAwareness(), processDefault)) << "the process default is untouched";

        platform::SystemGameDesktop().RestoreDpiAwareness(previous);
        EXPECT_TRUE(Dpi().equal(Dpi().get(), before));
      }).join();
      neighbour.join();
      EXPECT_TRUE(neighbourUnawareThroughout);
    }
    DestroyWindow(window);
  }
}

TEST(ThreadDpiAwareness, AWindowThatIsGoneChangesNothing) {
  ASSERT_TRUE(Dpi().Present());
  const HWND window = WindowOfAwareness(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
  ASSERT_NE(window, nullptr);
  DestroyWindow(window);
  std::thread([&] {
    Dpi().set(DPI_AWARENESS_CONTEXT_UNAWARE);
    EXPECT_EQ(platform::SystemGameDesktop().EnterWindowDpiAwareness(AsHandle(window)), 0u);
    EXPECT_EQ(platform::SystemGameDesktop().EnterWindowDpiAwareness(platform::WindowHandle::kNone), 0u);
    EXPECT_TRUE(Dpi().equal(Dpi().get(), DPI_AWARENESS_CONTEXT_UNAWARE));
  }).join();
}

}  // namespace
