// The start boost and the automatic ready in virtual time: the worker's passes for each switch
// combination, the probe positions, the faster passes while armed, the Armed -> Boosting -> Racing -> Armed cycle with
// kBoostEndTimer and kRearmPollTimer, WM_RUN_ADD_REPRESS, unchecking during a boost, the narrow ready probe, display
// scaling for games that are DPI aware and games that are not, and a worker that outlives its main window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "automation/start_boost.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/sim_desktop.h"
#include "tools/gamesim/game_screens.h"

namespace {

// The extra information every key event of the tool carries.
const std::string kTagged = " extra " + std::to_string(kToolKeyTag);

using platform::Point;
using platform::Rect;
using platform::sim::GameDpi;
using Lines = std::vector<std::string>;

const std::string kUpReleased = "key 38 scan 0x48 flags 3" + kTagged;
const std::string kUpPressed = "key 38 scan 0x48 flags 1" + kTagged;

std::string At(std::uint64_t time, const std::string& what) { return std::to_string(time) + " " + what; }

// The ready keys as the worker sends them to the game window, from `time` on.
Lines ReadyKeysAt(std::uint64_t time) {
  return {At(time, "message 0x0100 vk 27 lparam 0"), At(time + 30, "message 0x0101 vk 27 lparam 0"),
          At(time + 30, "message 0x0100 vk 116 lparam 0"), At(time + 60, "message 0x0101 vk 116 lparam 0")};
}

// The scheduler's timers, shared without ownership: the scheduler outlives every worker.
std::shared_ptr<platform::Timers> Unowned(platform::Timers& timers) {
  return std::shared_ptr<platform::Timers>(std::shared_ptr<void>(), &timers);
}

Lines BoostAt(std::uint64_t time) { return {At(time, kUpReleased), At(time + 30, kUpPressed)}; }

class StartBoostTest : public testing::Test {
 protected:
  StartBoostTest() {
    scheduler_.SetTimerHandler([this](unsigned id) {
      if (id == kBoostEndTimer) OnBoostEndTimer(*context_);
      if (id == kRearmPollTimer) OnRearmPollTimer(*context_);
    });
  }
  ~StartBoostTest() override {
    if (context_ == nullptr) return;
    StopBoost(*context_);
    scheduler_.RunFor(1000);
  }

  // A game window at (100, 50) with Wine's frame (4 pixels, 23 for the caption), in front, and a
  // fresh context for it.
  void OpenGame(int width = 1040, int height = 806, bool windows7 = false, GameDpi dpi = GameDpi::kAware) {
    desktop_.SetVersion({2, windows7 ? 6u : 10u, windows7 ? 1u : 0u});
    OpenWindow(width, height, windows7, dpi);
    context_ = std::make_shared<BoostContext>(desktop_, scheduler_, Unowned(scheduler_), windows7);
  }
  // The game window alone, in place of the one open: a running worker has to find it.
  void OpenWindow(int width, int height, bool windows7, GameDpi dpi) {
    frame_.outer = {100, 50, 100 + width, 50 + height};
    frame_.clientWidth = width - 8;
    frame_.clientHeight = height - 27;
    frame_.clientOffset = {4, 23};
    frame_.windows7 = windows7;
    game_ = desktop_.OpenGameWindow("GAMEAPP", frame_.outer, frame_.clientWidth, frame_.clientHeight, dpi);
    desktop_.SetForeground(game_);
  }

  void Show(Screen screen) { desktop_.SetFramebuffer(DrawScreen(frame_, {screen, {}, ""}).Pixels()); }
  void ShowBlackWith(const std::vector<Point>& white) {
    Show(Screen::kBlank);
    desktop_.SetFramebuffer(std::vector<std::uint32_t>(frame_.clientWidth * frame_.clientHeight, 0));
    for (const Point p : white) desktop_.SetPixel(p.x, p.y, platform::MakeColor(255, 255, 255));
  }

  void Switch(bool autoPrepare, bool runAdd) {
    SetAutoPrepare(context_, scheduler_, autoPrepare);
    SetRunAdd(context_, scheduler_, runAdd);
  }

  Lines LogUntil(std::uint64_t time) {
    Lines lines;
    for (const platform::sim::InputEvent& event : desktop_.Log()) {
      if (event.time <= time) lines.push_back(platform::sim::Describe(event));
    }
    return lines;
  }

  platform::sim::Scheduler scheduler_;
  platform::sim::SimDesktop desktop_{scheduler_};
  ScreenFrame frame_;
  platform::WindowHandle game_{};
  std::shared_ptr<BoostContext> context_;
};

// The first pass finds the game; the second, 100 ms later, probes.
TEST_F(StartBoostTest, WorkerPassesForEachSwitchCombination) {
  struct Case {
    bool autoPrepare;
    bool runAdd;
    Screen screen;
    bool inFront;
    Lines expected;
    int kbOperate;
  };
  const Case cases[] = {
      {true, false, Screen::kRoom, true, ReadyKeysAt(100), 0},
      {true, false, Screen::kRoom, false, ReadyKeysAt(100), 0},
      {true, false, Screen::kStart, true, {}, 0},
      {false, true, Screen::kStart, true, BoostAt(100), 1},
      {false, true, Screen::kStart, false, {}, 1},
      {false, true, Screen::kRoom, true, {}, 1},
      {true, true, Screen::kStart, true, BoostAt(100), 1},
      {true, true, Screen::kRoom, false, ReadyKeysAt(100), 1},
      {false, false, Screen::kStart, true, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "auto prepare " << c.autoPrepare << ", start boost " << c.runAdd << ", "
                                    << ScreenName(c.screen) << (c.inFront ? ", in front" : ", behind"));
    platform::sim::Scheduler scheduler;
    platform::sim::SimDesktop desktop(scheduler);
    ScreenFrame frame{{100, 50, 1140, 856}, 1032, 779, {4, 23}, false};
    const platform::WindowHandle game = desktop.OpenGameWindow("GAMEAPP", frame.outer, 1032, 779);
    desktop.SetForeground(c.inFront ? game : platform::sim::SimDesktop::kOtherWindow);
    desktop.SetFramebuffer(DrawScreen(frame, {c.screen, {}, ""}).Pixels());
    auto context = std::make_shared<BoostContext>(desktop, scheduler, Unowned(scheduler), false);
    EXPECT_EQ(context->state.KbOperate(), 1) << "the program drives the up arrow until a switch says otherwise";
    SetAutoPrepare(context, scheduler, c.autoPrepare);
    SetRunAdd(context, scheduler, c.runAdd);
    EXPECT_EQ(scheduler.RunningWorkers(), c.autoPrepare || c.runAdd ? 1 : 0);
    scheduler.RunFor(399);
    EXPECT_EQ(desktop.LogLines(), c.expected);
    EXPECT_EQ(context->state.KbOperate(), c.kbOperate);
    EXPECT_EQ(scheduler.TimerRunning(kBoostEndTimer), c.expected == BoostAt(100));
    SetAutoPrepare(context, scheduler, false);
    SetRunAdd(context, scheduler, false);
    scheduler.RunFor(1000);
    EXPECT_EQ(scheduler.RunningWorkers(), 0) << "the worker ends at its first pass with both switches off";
    EXPECT_EQ(context->m_bWorkerRunning.load(), 0);
  }
}

// Windows 7 estimates 1024 x 768 from an outer 1040 x 806, other systems 1032 x 772; one pixel
// off any probe point and nothing fires.
TEST_F(StartBoostTest, StartSignalProbesOnBothSystems) {
  struct Case {
    bool windows7;
    std::vector<Point> marks;
    bool fires;
  };
  const Case cases[] = {
      {true, {{448, 211}, {563, 236}, {532, 218}}, true},   {false, {{451, 212}, {567, 238}, {536, 220}}, true},
      {true, {{451, 212}, {567, 238}, {536, 220}}, false},  {false, {{448, 211}, {563, 236}, {532, 218}}, false},
      {false, {{451, 212}, {567, 238}, {537, 220}}, false}, {false, {{451, 212}, {567, 239}, {536, 220}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "windows 7 " << c.windows7 << ", C at " << c.marks[2].x << "," << c.marks[2].y);
    desktop_.ClearLog();
    OpenGame(1040, 806, c.windows7);
    ShowBlackWith(c.marks);
    const std::uint64_t start = scheduler_.NowMilliseconds();
    Switch(false, true);
    scheduler_.RunFor(200);
    EXPECT_EQ(desktop_.LogLines(), c.fires ? BoostAt(start + 100) : Lines{});
    Switch(false, false);
    scheduler_.RunFor(3500);
    desktop_.CloseGameWindow();
  }
}

// Armed -> Boosting -> Racing -> Armed, and again.
TEST_F(StartBoostTest, BoostCycleThroughTheTimers) {
  OpenGame();
  Show(Screen::kStart);
  Switch(false, true);
  scheduler_.RunFor(150);
  EXPECT_EQ(LogUntil(150), BoostAt(100));
  EXPECT_EQ(context_->state.Phase(), BoostPhase::kBoosting);
  EXPECT_EQ(context_->state.KbOperate(), 1);

  scheduler_.RunFor(2900);  // the marks still show: no second boost while the flag is 0
  EXPECT_EQ(LogUntil(3050), BoostAt(100));
  Show(Screen::kRace);
  scheduler_.RunFor(100);  // kBoostEndTimer at 3130
  EXPECT_EQ(LogUntil(3150).back(), At(3130, kUpReleased));
  EXPECT_EQ(context_->state.Phase(), BoostPhase::kRacing);
  EXPECT_EQ(context_->state.KbOperate(), 0);
  EXPECT_FALSE(scheduler_.TimerRunning(kBoostEndTimer));
  EXPECT_TRUE(scheduler_.TimerRunning(kRearmPollTimer));

  scheduler_.RunFor(1000);  // polls at 3330 ... 4130 see no teal mark
  EXPECT_EQ(context_->state.KbOperate(), 0);
  EXPECT_TRUE(scheduler_.TimerRunning(kRearmPollTimer));
  Show(Screen::kRearm);
  scheduler_.RunFor(200);
  EXPECT_EQ(context_->state.Phase(), BoostPhase::kArmed) << "Armed again";
  EXPECT_FALSE(scheduler_.TimerRunning(kRearmPollTimer));

  Show(Screen::kStart);
  const std::uint64_t shown = scheduler_.NowMilliseconds();
  scheduler_.RunFor(150);
  const Lines log = desktop_.LogLines();
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log[3].substr(log[3].find(' ') + 1), kUpReleased) << "a second boost";
  EXPECT_LE(std::stoull(log[3]), shown + 100);
}

// Armed with the game in front the marks are looked for every 20 ms; while racing every 100 ms.
TEST_F(StartBoostTest, ArmedPassesLookFiveTimesAsOften) {
  OpenGame();
  Show(Screen::kRace);
  Switch(false, true);
  scheduler_.RunFor(150);
  Show(Screen::kStart);
  scheduler_.RunFor(50);
  EXPECT_EQ(desktop_.LogLines(), BoostAt(160)) << "passes at 100, 120, 140, 160";
  Show(Screen::kRace);
  scheduler_.RunFor(3100);  // 3190: racing
  ASSERT_EQ(context_->state.KbOperate(), 0);
  Show(Screen::kStart);
  scheduler_.RunFor(100);
  const Lines log = desktop_.LogLines();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[3], At(3390, kUpReleased)) << "the race's passes come every 100 ms: 3290 saw no marks, 3390 did";
}

// The reaction runs from the probe of the pass that saw the marks to the up arrow's press: here the
// 30 ms between key-up and key-down, as the reads take no virtual time. Re-presses are no boosts.
TEST_F(StartBoostTest, BoostReactionAndNotice) {
  OpenGame();
  const auto fired = std::make_shared<std::atomic<int>>(0);
  context_->onBoostFired = [fired] { ++*fired; };
  OnRePressMessage(*context_);
  scheduler_.RunFor(3200);
  EXPECT_EQ(context_->m_nReactionMs.load(), -1) << "none before the first boost";
  EXPECT_EQ(fired->load(), 0);
  Show(Screen::kStart);
  Switch(false, true);
  scheduler_.RunFor(150);
  ASSERT_EQ(context_->state.Phase(), BoostPhase::kBoosting);
  EXPECT_EQ(context_->m_nReactionMs.load(), 30);
  EXPECT_EQ(fired->load(), 1);
  scheduler_.RunFor(2000);
  EXPECT_EQ(fired->load(), 1) << "one boost while the marks show";
}

TEST_F(StartBoostTest, RePressMessageActsOnce) {
  OpenGame();
  OnRePressMessage(*context_);
  EXPECT_EQ(desktop_.LogLines(), BoostAt(100));
  EXPECT_TRUE(scheduler_.TimerRunning(kBoostEndTimer));
  OnRePressMessage(*context_);
  scheduler_.RunFor(2000);
  EXPECT_EQ(desktop_.LogLines(), BoostAt(100)) << "the second message does nothing";
  scheduler_.RunFor(1200);
  EXPECT_EQ(desktop_.LogLines().back(), At(3130, kUpReleased)) << "kBoostEndTimer releases the key";
}

// The tool ending mid-boost releases the up arrow once; the key is left alone when no boost holds it.
TEST_F(StartBoostTest, EndingTheToolReleasesAHeldUpArrow) {
  OpenGame();
  Show(Screen::kStart);
  Switch(false, true);
  scheduler_.RunFor(1000);
  ASSERT_EQ(desktop_.LogLines(), BoostAt(100));
  ReleaseBoostKey(*context_);
  ReleaseBoostKey(*context_);
  EXPECT_EQ(desktop_.LogLines().back(), At(1000, kUpReleased));
  EXPECT_EQ(desktop_.LogLines().size(), 3u) << "released once";
  EXPECT_TRUE(KeysHeldDown(desktop_.Log()).empty());

  Show(Screen::kRace);
  scheduler_.RunFor(2500);  // the end timer's own release, then nothing is held
  desktop_.ClearLog();
  ReleaseBoostKey(*context_);
  EXPECT_TRUE(desktop_.LogLines().empty());
}

// The program's hold on the up arrow drops at once; the timer still releases the key, and the poll leaves the flag at 0
// when it sees the teal mark.
TEST_F(StartBoostTest, UncheckingTheBoostWhileBoosting) {
  OpenGame();
  Show(Screen::kStart);
  Switch(false, true);
  scheduler_.RunFor(1000);
  ASSERT_EQ(context_->state.Phase(), BoostPhase::kBoosting);
  SetRunAdd(context_, scheduler_, false);
  EXPECT_EQ(context_->state.KbOperate(), 0);
  Show(Screen::kRearm);
  scheduler_.RunFor(2400);  // 3130: the release; 3330: the poll sees the teal mark
  EXPECT_EQ(desktop_.LogLines().back(), At(3130, kUpReleased));
  EXPECT_EQ(context_->state.KbOperate(), 0);
  EXPECT_FALSE(scheduler_.TimerRunning(kRearmPollTimer));
  EXPECT_EQ(context_->state.Phase(), BoostPhase::kOff);
}

// A narrow window (outer width below 960) reads the room 9 pixels further left.
TEST_F(StartBoostTest, ReadyProbeOfNarrowWindows) {
  struct Case {
    int width;
    int shiftDrawn;
    bool ready;
  };
  const Case cases[] = {{959, 9, true}, {959, 0, false}, {960, 0, true}, {960, 9, false}, {800, 9, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "width " << c.width << ", drawn " << c.shiftDrawn << " to the left");
    desktop_.ClearLog();
    OpenGame(c.width, 700);
    Show(Screen::kBlank);
    for (const game::ProbePixel& p : game::kReadyProbe) {
      desktop_.SetPixel(p.x - c.shiftDrawn, p.y, platform::MakeColor(p.r, p.g, p.b));
    }
    const std::uint64_t start = scheduler_.NowMilliseconds();
    Switch(true, false);
    scheduler_.RunFor(399);
    EXPECT_EQ(desktop_.LogLines(), c.ready ? ReadyKeysAt(start + 100) : Lines{});
    Switch(false, false);
    scheduler_.RunFor(1000);
  }
}

// Without the game the worker looks for it every 100 ms; a window that appears is found and
// one that goes is looked for again; a minimised game is left alone.
TEST_F(StartBoostTest, GameComingGoingAndMinimised) {
  OpenGame();
  desktop_.CloseGameWindow();
  Switch(true, true);
  scheduler_.RunFor(1000);
  EXPECT_TRUE(desktop_.LogLines().empty());
  const std::shared_ptr<BoostContext> worker = context_;
  OpenGame();
  Show(Screen::kRoom);
  desktop_.SetMinimized(true);
  scheduler_.RunFor(1000);
  EXPECT_TRUE(desktop_.LogLines().empty()) << "minimised";
  desktop_.SetMinimized(false);
  scheduler_.RunFor(200);
  EXPECT_FALSE(desktop_.LogLines().empty()) << "the new window is found";
  SetAutoPrepare(worker, scheduler_, false);
  SetRunAdd(worker, scheduler_, false);
  scheduler_.RunFor(1000);
  EXPECT_EQ(scheduler_.RunningWorkers(), 0);
  EXPECT_EQ(desktop_.OpenDeviceContexts(), 0) << "every pass gives its device context back";
}

// The worker and the re-arm poll read the game in its own units at every scaling: a DPI-aware
// game in real pixels, one that is not as at 100 % (its picture stays unscaled while an aware
// thread would see its window scaled up). The ready probe moves for windows narrower than 960, so
// both widths are read: each crosses that line when read in the wrong units.
TEST_F(StartBoostTest, ReadyBoostAndRearmAtEveryScalingForBothKindsOfGame) {
  for (const int scale : {100, 125, 150, 200}) {
    for (const GameDpi dpi : {GameDpi::kAware, GameDpi::kUnaware}) {
      SCOPED_TRACE(testing::Message() << scale << " %, " << (dpi == GameDpi::kAware ? "aware" : "unaware"));
      desktop_.SetDisplayScale(scale);
      for (const int width : {800, 1040}) {
        SCOPED_TRACE(width);
        OpenGame(width, 700, false, dpi);
        Show(Screen::kRoom);
        desktop_.ClearLog();
        const std::uint64_t start = scheduler_.NowMilliseconds();
        Switch(true, false);
        scheduler_.RunFor(399);
        EXPECT_EQ(desktop_.LogLines(), ReadyKeysAt(start + 100));
        Switch(false, false);
        scheduler_.RunFor(1000);
      }
      OpenGame(1040, 806, false, dpi);
      const platform::Rect ownView = desktop_.WindowRect(game_);
      Show(Screen::kStart);
      desktop_.ClearLog();
      const std::uint64_t start = scheduler_.NowMilliseconds();
      Switch(false, true);
      scheduler_.RunFor(200);
      EXPECT_EQ(desktop_.LogLines(), BoostAt(start + 100));
      Show(Screen::kRace);
      scheduler_.RunFor(3400);
      Show(Screen::kRearm);
      ASSERT_EQ(context_->state.KbOperate(), 0) << "racing";
      OnRearmPollTimer(*context_);
      EXPECT_EQ(context_->state.KbOperate(), 1) << "the user-interface thread's poll saw the teal mark";
      EXPECT_EQ(desktop_.WindowRect(game_), ownView) << "the user-interface thread has its own awareness back";
      Switch(false, false);
      scheduler_.RunFor(1000);
    }
  }
}

// A game started again may handle scaling otherwise: the running worker takes the awareness of each
// new window it finds.
TEST_F(StartBoostTest, WorkerFollowsEachNewGameWindowsAwareness) {
  desktop_.SetDisplayScale(150);
  OpenGame(800, 700, false, GameDpi::kUnaware);
  Switch(true, false);
  struct Step {
    int width;
    GameDpi dpi;
  };
  for (const Step step : {Step{800, GameDpi::kUnaware}, Step{1040, GameDpi::kAware}, Step{800, GameDpi::kUnaware}}) {
    SCOPED_TRACE(testing::Message() << step.width << (step.dpi == GameDpi::kAware ? " aware" : " unaware"));
    OpenWindow(step.width, 700, false, step.dpi);
    Show(Screen::kRoom);
    desktop_.ClearLog();
    scheduler_.RunFor(1000);
    const Lines lines = desktop_.LogLines();
    ASSERT_GE(lines.size(), 4u) << "the ready keys were pressed";
    const std::uint64_t first = std::stoull(lines.front());
    EXPECT_EQ(Lines(lines.begin(), lines.begin() + 4), ReadyKeysAt(first));
  }
}

// The main window drops its share and clears the switches; the worker ends at its next pass
// on the state it still holds.
TEST_F(StartBoostTest, WorkerOutlivesItsWindow) {
  OpenGame();
  Show(Screen::kRoom);
  Switch(true, true);
  scheduler_.RunFor(150);
  std::weak_ptr<BoostContext> held = context_;
  StopBoost(*context_);
  context_ = nullptr;
  EXPECT_FALSE(held.expired()) << "the worker still holds it";
  scheduler_.RunFor(1000);
  EXPECT_TRUE(held.expired());
  EXPECT_EQ(scheduler_.RunningWorkers(), 0);
}

TEST_F(StartBoostTest, SwitchingOffAndOnBetweenTwoPassesKeepsOneWorker) {
  OpenGame();
  Show(Screen::kStart);
  Switch(false, true);
  scheduler_.RunFor(50);
  SetRunAdd(context_, scheduler_, false);
  SetRunAdd(context_, scheduler_, true);
  EXPECT_EQ(scheduler_.RunningWorkers(), 1);
  scheduler_.RunFor(100);
  EXPECT_EQ(desktop_.LogLines(), BoostAt(100));
}

#if !defined(_WIN32)
TEST_F(StartBoostTest, TracesOfTheWorker) {
  OpenGame();
  desktop_.FailDeviceContexts(8);
  testing::internal::CaptureStderr();
  Switch(false, true);
  scheduler_.RunFor(150);
  desktop_.FailDeviceContexts(0);
  Show(Screen::kStart);
  scheduler_.RunFor(100);
  Switch(false, false);
  scheduler_.RunFor(200);
  char failed[80];
  std::snprintf(failed, sizeof failed, "GetLast Error = 8 , m_hwndGame = %x ", static_cast<unsigned>(game_));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            std::string("进入线程！") + failed +
                "bCheckStartResA = 1 , bCheckStartResB = 1 , bCheckStartResC = 1 , m_bRunKeyFlag = 1"
                "起跑加速开始！起跑加速结束！退出线程1！");
}
#endif

}  // namespace
