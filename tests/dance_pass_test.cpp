// One dance pass on the simulated desktop in virtual time: what it reads from the game's dance
// screen, what it types, its one capture per pass, the missing game, the busy flag and display
// scaling for games that are DPI aware and games that are not.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/dance_pass.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/virtual_time.h"
#include "tests/dance_screen.h"
#include "tests/intercepting_desktop.h"

namespace {

// The extra information every key event of the tool carries.
const std::string kToolKeyExtra = " extra " + std::to_string(kToolKeyTag);

using platform::sim::GameDpi;
using platform::sim::Scheduler;
using platform::sim::SimDesktop;
using platform::sim::VirtualTime;

// The context gets the full arrow tables and appends each message the pass shows to the caller's
// vector. The lambda captures that vector by reference, so the vector must outlive the context.
std::shared_ptr<DanceContext> MakeContext(platform::GameDesktop& desktop, platform::Time& time,
                                          std::vector<std::string>& messages) {
  return std::make_shared<DanceContext>(desktop, time, MakeArrowTables(),
                                        [&messages](const char* text) { messages.emplace_back(text); });
}

#if !defined(_WIN32)
// Counts non-overlapping matches, because each search resumes after the end of the previous match.
int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}
#endif

// desktop_ takes its clock from time_, so time_ must stay declared first to be constructed before
// the desktop.
class DancePassTest : public testing::Test {
 protected:
  VirtualTime time_;
  SimDesktop desktop_{time_};
  std::vector<std::string> messages_;
};

// Up, left, up on a 640-by-480 window. Each tap is a flags-3 event and a flags-1 event 20 ms
// apart, and taps start 40 ms apart, so the third tap ends at 100 ms. At 120 ms the pass sends one
// flags-3 event for each distinct arrow typed, leaving the clock at 120 and the busy flag cleared.
TEST_F(DancePassTest, ClassFiveUpLeftUpTapsEachArrowTwentyMillisecondsApartThenReleasesThem) {
  const ScreenFrame frame = DanceFrame(640, 480);
  ShowDance(desktop_, frame, {1, 3, 1});
  // Confirms the layout shows all three icons before the pass runs, so a lost icon fails here and
  // not in the log comparison.
  ASSERT_EQ(ShownArrows(frame, {1, 3, 1}), (std::vector<int>{1, 3, 1}));
  const auto context = MakeContext(desktop_, time_, messages_);
  RunDanceWorker(*context);
  EXPECT_EQ(desktop_.LogLines(), (std::vector<std::string>{
                                     "0 key 38 scan 0x48 flags 3" + kToolKeyExtra,
                                     "20 key 38 scan 0x48 flags 1" + kToolKeyExtra,
                                     "40 key 37 scan 0x4B flags 3" + kToolKeyExtra,
                                     "60 key 37 scan 0x4B flags 1" + kToolKeyExtra,
                                     "80 key 38 scan 0x48 flags 3" + kToolKeyExtra,
                                     "100 key 38 scan 0x48 flags 1" + kToolKeyExtra,
                                     "120 key 38 scan 0x48 flags 3" + kToolKeyExtra,
                                     "120 key 37 scan 0x4B flags 3" + kToolKeyExtra,
                                 }));
  EXPECT_EQ(time_.NowMilliseconds(), 120u);
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(context->m_bDanceBusy.load(), 0);
}

// A 1296-wide window with an empty strip: the pass must take a single capture and type nothing.
TEST_F(DancePassTest, StripWithoutIconsInClassOneIsCapturedOnceAndTypesNothing) {
  InterceptingDesktop desktop(desktop_);
  std::vector<platform::Rect> captures;
  desktop.beforeCapture = [&captures](const platform::Rect& area) { captures.push_back(area); };
  ShowDance(desktop_, DanceFrame(1296, 806), {});
  testing::internal::CaptureStderr();
  RunDanceWorker(*MakeContext(desktop, time_, messages_));
  const std::string traces = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(desktop_.Log().empty());
  // Every search window from right edge 335 to 1014 lies in the one capture.
  EXPECT_EQ(captures, (std::vector<platform::Rect>{{270, 650, 1019, 710}}));
#if !defined(_WIN32)
  // 98 moves of 7 take the right edge from 335 to 1021.
  EXPECT_EQ(Count(traces, "nFindAdd = 7"), 98);
  // With no hit, no vecIcon line is traced. The traces open with the start text and close with the
  // end text, with nothing typed between them.
  EXPECT_EQ(Count(traces, "vecIcon"), 0);
  EXPECT_EQ(traces.rfind("要开始找点开始找点F3热键－－－－－－－－－－", 0), 0u);
  EXPECT_EQ(traces.substr(traces.size() - std::string("结束找点开始按键结束按键").size()), "结束找点开始按键结束按键");
#endif
}

#if !defined(_WIN32)
TEST_F(DancePassTest, TracesEachArrowReadAndTyped) {
  ShowDance(desktop_, DanceFrame(640, 480), {2, 4});
  testing::internal::CaptureStderr();
  RunDanceWorker(*MakeContext(desktop_, time_, messages_));
  const std::string traces = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Count(traces, "vecIcon = 1"), 1);  // the first down arrow of the table
  EXPECT_EQ(Count(traces, "vecIcon = 3"), 1);  // the first right arrow
  EXPECT_EQ(Count(traces, "nFindAddWidth = 28"), 1);
  EXPECT_EQ(Count(traces, ",390,"), 2) << "two search windows traced at the strip's top";
  // The end text carries the typed directions between the find and key markers, which shows down
  // then right were typed in that order.
  const std::string end = "结束找点开始按键下右结束按键";
  EXPECT_EQ(traces.substr(traces.size() - end.size()), end);
}
#endif

// Each size, including 799 just below 800, must tap exactly the arrows the layout places in its
// strip, in order.
TEST_F(DancePassTest, EveryClassReadsTheSimulatedIconsInOrder) {
  struct Size {
    int width;
    int height;
  };
  const Size sizes[] = {{1296, 806}, {1280, 1024}, {1040, 806}, {1000, 700}, {960, 720},
                        {900, 700},  {800, 600},   {799, 600},  {640, 480}};
  const std::vector<int> arrows{1, 2, 3, 4, 4, 3, 2, 1, 1, 3, 2, 4};
  for (const Size size : sizes) {
    SCOPED_TRACE(size.width);
    VirtualTime time;
    SimDesktop desktop(time);
    const ScreenFrame frame = DanceFrame(size.width, size.height);
    ShowDance(desktop, frame, arrows);
    const std::vector<int> shown = ShownArrows(frame, arrows);
    ASSERT_GE(shown.size(), 5u);
    RunDanceWorker(*MakeContext(desktop, time, messages_));
    EXPECT_EQ(TappedArrows(desktop), shown);
    // Each tap logs two events and the pass logs one more per distinct arrow. If all twelve arrows
    // fit, with four kinds shown, that gives 24 + 4 = 28 events.
    EXPECT_EQ(desktop.Log().size(), 2 * shown.size() + std::set<int>(shown.begin(), shown.end()).size());
    EXPECT_TRUE(KeysHeldDown(desktop.Log()).empty());
  }
  EXPECT_TRUE(messages_.empty());
}

// Without a game window, the pass shows only the not-found message and logs no input.
TEST_F(DancePassTest, NoGameWindowShowsTheMessageAndSendsNothing) {
  RunDanceWorker(*MakeContext(desktop_, time_, messages_));
  EXPECT_EQ(messages_, std::vector<std::string>{"未找到游戏窗口"});
  EXPECT_TRUE(desktop_.Log().empty());
}

// The window closes during the capture, after the pass has found it. The pass then types nothing
// and shows no message, and it still clears the busy flag. The case is tried for a 1296-wide and a
// 640-wide window.
TEST_F(DancePassTest, GameGoneBeforeTheCaptureTypesNothing) {
  InterceptingDesktop desktop(desktop_);
  desktop.beforeCapture = [this](const platform::Rect&) { desktop_.CloseGameWindow(); };
  for (const int width : {1296, 640}) {
    SCOPED_TRACE(width);
    ShowDance(desktop_, DanceFrame(width, 600), {1, 2, 3});
    const auto context = MakeContext(desktop, time_, messages_);
    RunDanceWorker(*context);
    EXPECT_TRUE(desktop_.Log().empty());
    EXPECT_TRUE(messages_.empty()) << "the game was there when the pass looked";
    EXPECT_EQ(context->m_bDanceBusy.load(), 0);
  }
}

// A pass that finds the flag already set returns before reading or typing, and it leaves the flag
// as it found it.
TEST_F(DancePassTest, BusyFlagSetEndsThePassAtOnce) {
  ShowDance(desktop_, DanceFrame(640, 480), {1, 3, 1});
  const auto context = MakeContext(desktop_, time_, messages_);
  context->m_bDanceBusy = 1;
  RunDanceWorker(*context);
  EXPECT_TRUE(desktop_.Log().empty());
  EXPECT_EQ(context->m_bDanceBusy.load(), 1) << "the flag belongs to the pass that runs";
}

// Both workers are started before either runs. The second finds the busy flag set and drops out,
// so the arrows are typed once: three taps of two events plus two events for up and left make 8.
TEST(DanceWorker, SecondPassWhileOneRunsIsDropped) {
  Scheduler scheduler;
  SimDesktop desktop(scheduler);
  ShowDance(desktop, DanceFrame(640, 480), {1, 3, 1});
  std::vector<std::string> messages;
  const auto context = MakeContext(desktop, scheduler, messages);
  ASSERT_TRUE(StartDanceWorker(context, scheduler));
  ASSERT_TRUE(StartDanceWorker(context, scheduler));
  ASSERT_TRUE(scheduler.RunUntil([&] { return scheduler.RunningWorkers() == 0; }, 10000));
  EXPECT_EQ(TappedArrows(desktop), (std::vector<int>{1, 3, 1}));
  EXPECT_EQ(desktop.Log().size(), 8u) << "three taps, then the up and left arrows released";
  EXPECT_TRUE(KeysHeldDown(desktop.Log()).empty());
  EXPECT_EQ(context->m_bDanceBusy.load(), 0);
  // The flag is free again: the next hotkey plays once more.
  desktop.ClearLog();
  ASSERT_TRUE(StartDanceWorker(context, scheduler));
  ASSERT_TRUE(scheduler.RunUntil([&] { return scheduler.RunningWorkers() == 0; }, 10000));
  EXPECT_EQ(TappedArrows(desktop), (std::vector<int>{1, 3, 1}));
}

// The pass reads the game in its own units at every scaling: a DPI-aware game in real pixels, one
// that is not as at 100 % (its picture stays unscaled while an aware thread would see its window
// 1.5 times as large at 150 %). The sizes change size class when read in the wrong units.
TEST(DanceWorker, ReadsTheRightStripAtEveryScalingForBothKindsOfGame) {
  // Every mix of scale, DPI awareness and width must tap the laid-out arrows. At least four must
  // fit in each case so that the comparison tests real reading.
  const std::vector<int> arrows{4, 1, 2, 3, 1};
  for (const int scale : {100, 125, 150, 200}) {
    for (const GameDpi dpi : {GameDpi::kAware, GameDpi::kUnaware}) {
      for (const ScreenFrame& frame : {DanceFrame(800, 600), DanceFrame(1296, 806)}) {
        SCOPED_TRACE(testing::Message() << scale << " %, " << (dpi == GameDpi::kAware ? "aware" : "unaware") << " game "
                                        << frame.outer.Width() << " wide");
        VirtualTime time;
        SimDesktop desktop(time);
        desktop.SetDisplayScale(scale);
        ShowDance(desktop, frame, arrows, dpi);
        const std::vector<int> shown = ShownArrows(frame, arrows);
        ASSERT_GE(shown.size(), 4u);
        std::vector<std::string> messages;
        RunDanceWorker(*MakeContext(desktop, time, messages));
        EXPECT_EQ(TappedArrows(desktop), shown);
        EXPECT_TRUE(KeysHeldDown(desktop.Log()).empty());
      }
    }
  }
}

}  // namespace
