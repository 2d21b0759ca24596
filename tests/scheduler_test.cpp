// The virtual-time scheduler of the simulated desktop: threads pause side by side, timers and
// messages belong to the user-interface thread, and ending the scheduler unwinds its workers.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/sim/scheduler.h"

namespace {

using platform::sim::Scheduler;

TEST(Scheduler, PausesOnTwoThreadsDoNotAddUp) {
  Scheduler scheduler;
  std::vector<std::string> seen;
  for (const char* name : {"a", "b"}) {
    scheduler.Start([&scheduler, &seen, name] {
      for (int i = 0; i < 3; ++i) {
        scheduler.Pause(100);
        seen.push_back(std::string(name) + std::to_string(scheduler.NowMilliseconds()));
      }
    });
  }
  scheduler.RunFor(1000);
  EXPECT_EQ(seen, (std::vector<std::string>{"a100", "b100", "a200", "b200", "a300", "b300"}));
  EXPECT_EQ(scheduler.NowMilliseconds(), 1000u);
  EXPECT_EQ(scheduler.RunningWorkers(), 0);
}

// A busy user-interface thread lets workers run but handles its timer only when free again.
TEST(Scheduler, TimersWaitWhileTheUserInterfaceThreadPauses) {
  Scheduler scheduler;
  std::vector<std::string> seen;
  scheduler.SetTimerHandler([&](unsigned id) {
    seen.push_back("timer" + std::to_string(id) + "@" + std::to_string(scheduler.NowMilliseconds()));
  });
  scheduler.StartTimer(7, 50);
  scheduler.Start([&] {
    scheduler.Pause(60);
    seen.push_back("worker@" + std::to_string(scheduler.NowMilliseconds()));
  });
  scheduler.Post([&] { seen.push_back("message@" + std::to_string(scheduler.NowMilliseconds())); });
  scheduler.Pause(80);
  EXPECT_EQ(seen, (std::vector<std::string>{"worker@60"}));
  scheduler.RunFor(120);
  EXPECT_EQ(seen, (std::vector<std::string>{"worker@60", "message@80", "timer7@80", "timer7@130", "timer7@180"}));
  scheduler.StopTimer(7);
  EXPECT_FALSE(scheduler.TimerRunning(7));
  scheduler.RunFor(500);
  EXPECT_EQ(seen.size(), 5u);
}

TEST(Scheduler, RunUntilStopsWhenTheConditionHolds) {
  Scheduler scheduler;
  std::atomic<int> passes{0};
  scheduler.Start([&] {
    while (passes < 100) {
      ++passes;
      scheduler.Pause(10);
    }
  });
  EXPECT_TRUE(scheduler.RunUntil([&] { return passes >= 5; }, 1000));
  EXPECT_EQ(passes.load(), 5);
  EXPECT_FALSE(scheduler.RunUntil([] { return false; }, 30));
}

// A worker that never ends by itself is unwound when the scheduler goes.
TEST(Scheduler, EndingTheSchedulerUnwindsEndlessWorkers) {
  auto held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  {
    Scheduler scheduler;
    scheduler.Start([&scheduler, held] {
      for (;;) scheduler.Pause(100);
    });
    held.reset();
    scheduler.RunFor(250);
    EXPECT_FALSE(watch.expired());
  }
  EXPECT_TRUE(watch.expired());
}

}  // namespace
