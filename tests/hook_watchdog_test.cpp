// The rule that reinstalls the low-level hooks: only input that no hook saw, once it is old enough.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/hook_watchdog.h"

namespace {

using platform::HookWatchdog;
using platform::kHookAnswerSlack;
using platform::kHookMissAge;

constexpr std::uint32_t kWrap = 0xFFFFFFFFu;

TEST(HookWatchdog, ReinstallsOnlyForInputNoHookSawOnceItIsOldEnough) {
  struct Case {
    const char* name;
    std::uint32_t seen;
    std::uint32_t lastInput;
    std::uint32_t now;
    bool reinstall;
  };
  const Case cases[] = {
      {"the hook saw the last input", 5000, 4990, 9000, false},
      {"the hook saw it in the same tick", 5000, 5000, 9000, false},
      {"recorded a moment after the hook answered", 5000, 5000 + kHookAnswerSlack, 9000, false},
      {"unseen input, old enough", 5000, 5251, 5251 + kHookMissAge, true},
      {"unseen input, just too young", 5000, 5251, 5250 + kHookMissAge, false},
      {"unseen input, long ago", 5000, 6000, 60000, true},
      {"input newer than the check's own time", 5000, 7001, 7000, false},
      {"seen before the wrap, unseen input after it", kWrap - 100, 200, 200 + kHookMissAge, true},
      {"unseen input before the wrap, checked after it", kWrap - 500, kWrap - 200, 900, true},
      {"seen after the wrap, input before it", 50, kWrap - 10, 5000, false},
      {"unseen input just before the wrap, too young after it", kWrap - 500, kWrap - 10, 900, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HookWatchdog watchdog(c.seen);
    EXPECT_EQ(watchdog.Check(c.lastInput, c.now), c.reinstall);
  }
}

TEST(HookWatchdog, AYoungUnseenInputIsCaughtByALaterCheck) {
  HookWatchdog watchdog(1000);
  EXPECT_FALSE(watchdog.Check(1500, 1600)) << "still on its way to the hooks";
  EXPECT_TRUE(watchdog.Check(1500, 2600));
}

TEST(HookWatchdog, AnEventTheHookSeesSettlesTheInputBeforeIt) {
  HookWatchdog watchdog(1000);
  watchdog.Seen(1510);
  EXPECT_FALSE(watchdog.Check(1500, 5000));
}

// Input that was on its way to the dropped hooks may be recorded after the reinstall: it is not a
// miss of the new hooks; later unseen input is.
TEST(HookWatchdog, InputInFlightAtAReinstallIsNoMiss) {
  HookWatchdog watchdog(1000);
  ASSERT_TRUE(watchdog.Check(2000, 4000));
  watchdog.Reinstalled(4000);
  EXPECT_FALSE(watchdog.Check(4300, 5000)) << "still arriving";
  EXPECT_FALSE(watchdog.Check(5500, 5900)) << "recorded late, within the hooks' longest wait";
  EXPECT_TRUE(watchdog.Check(6300, 7400)) << "after that wait: a miss";
}

TEST(HookWatchdog, OnAnIdleDesktopTheStampFollowsThePresentAcrossWeeks) {
  // Checks once a second with no input for 30 days: the last input is then further back than
  // the counter's signed range, yet it was seen and stays seen.
  constexpr std::uint32_t kLastInput = 1000;
  HookWatchdog watchdog(kLastInput);
  std::uint32_t now = kLastInput;
  for (int second = 0; second < 30 * 24 * 3600; ++second) {
    now += 1000;
    ASSERT_FALSE(watchdog.Check(kLastInput, now)) << "after " << second << " s";
  }
  EXPECT_TRUE(watchdog.Check(now + 300, now + 300 + kHookMissAge)) << "new unseen input still counts";
}

}  // namespace

namespace {

TEST(HookWatchdog, KeepsHowOftenAndWhenItLastPutTheHooksBack) {
  HookWatchdog watchdog(1000);
  EXPECT_EQ(watchdog.Reinstalls(), 0u);
  watchdog.Reinstalled(4000);
  watchdog.Reinstalled(9500);
  EXPECT_EQ(watchdog.Reinstalls(), 2u);
  EXPECT_EQ(watchdog.LastReinstall(), 9500u);
  EXPECT_FALSE(watchdog.Check(9500, 9600)) << "a check leaves the record alone";
  EXPECT_EQ(watchdog.Reinstalls(), 2u);
}

}  // namespace
