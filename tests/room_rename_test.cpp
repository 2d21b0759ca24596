// The room rename on the simulated desktop in virtual time: where it double-clicks, the paste and
// the clipboard, its waits, the switch, answers that are no hit, and display scaling for games
// that are DPI aware and games that are not.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "automation/game_facts.h"
#include "automation/keystrokes.h"
#include "automation/pattern_answer.h"
#include "automation/pattern_text.h"
#include "automation/room_rename.h"
#include "platform/sim/scheduler.h"
#include "tests/intercepting_desktop.h"

namespace {

// The extra information every key event of the tool carries.
const std::string kTagged = " extra " + std::to_string(kToolKeyTag);

using platform::Point;
using platform::sim::GameDpi;
using platform::sim::Scheduler;
using platform::sim::SimDesktop;

const std::string kRoomName = "飞车Tavrix，极速体验";
constexpr platform::Rect kOuter{100, 50, 1396, 856};
constexpr int kClientWidth = 1288;
constexpr int kClientHeight = 779;
constexpr Point kCursor{33, 44};

platform::Color ScreenColor(int c) { return platform::MakeColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); }

// The room-name element with its anchor at that client point.
void DrawRoomNameElement(SimDesktop& desktop, Point anchor) {
  desktop.SetPixel(anchor.x, anchor.y, ScreenColor(ParsePatternColor(game::kRoomNameAnchor)));
  const std::vector<int> numbers = ParsePatternNumbers(game::kRoomNamePoints);
  for (std::size_t k = 0; k + 2 < numbers.size(); k += 3) {
    desktop.SetPixel(anchor.x + numbers[k], anchor.y + numbers[k + 1], ScreenColor(numbers[k + 2]));
  }
}

// The double click at (x, y) and the paste, starting at t.
std::vector<std::string> RenameLines(std::uint64_t t, Point at) {
  const auto line = [t](std::uint64_t offset, const std::string& rest) { return std::to_string(t + offset) + rest; };
  const std::string click = " cursor " + std::to_string(at.x) + "," + std::to_string(at.y);
  const std::string back = " cursor " + std::to_string(kCursor.x) + "," + std::to_string(kCursor.y);
  return {line(0, click),
          line(0, " mouse 0x8002"),
          line(5, " mouse 0x8004"),
          line(25, " mouse 0x8002"),
          line(30, " mouse 0x8004"),
          line(30, back),
          line(35, " key 17 scan 0x1D flags 0" + kTagged),
          line(40, " key 86 scan 0x2F flags 0" + kTagged),
          line(90, " key 86 scan 0x2F flags 2" + kTagged),
          line(105, " key 17 scan 0x1D flags 2" + kTagged)};
}

class RoomRenameTest : public testing::Test {
 protected:
  RoomRenameTest() {
    desktop_.afterKey = [this](unsigned vk, unsigned flags) {
      if (vk == game::kVkV && flags == 0) clipboardAtPaste_.push_back(sim_.ClipboardContents());
    };
    sim_.SetCursorPosition(kCursor);
    sim_.ClearLog();
  }

  platform::WindowHandle OpenGame(bool inFront) {
    const platform::WindowHandle game = sim_.OpenGameWindow(game::kWindowClass, kOuter, kClientWidth, kClientHeight);
    if (inFront) sim_.SetForeground(game);
    return game;
  }

  void SwitchOn() { SetRoomRename(context_, scheduler_, true); }
  bool RunToEnd(std::uint64_t limit) {
    return scheduler_.RunUntil([this] { return scheduler_.RunningWorkers() == 0; }, limit);
  }
  std::vector<std::uint64_t> ClickTimes() const {
    std::vector<std::uint64_t> times;
    for (const platform::sim::InputEvent& e : sim_.Log()) {
      if (e.kind == platform::sim::InputEvent::Kind::kCursor && e.cursor != kCursor) times.push_back(e.time);
    }
    return times;
  }

  Scheduler scheduler_;
  SimDesktop sim_{scheduler_};
  InterceptingDesktop desktop_{sim_};
  std::shared_ptr<RoomRenameContext> context_ = std::make_shared<RoomRenameContext>(desktop_, scheduler_, kRoomName);
  std::vector<std::string> clipboardAtPaste_;
};

TEST_F(RoomRenameTest, DoubleClicksBesideTheElementAndPastesTheRoomName) {
  OpenGame(true);
  DrawRoomNameElement(sim_, {700, 40});
  sim_.SetClipboardContents("short");
  SwitchOn();
  scheduler_.RunFor(1000);
  EXPECT_EQ(sim_.LogLines(), RenameLines(0, {600, 170}));
  EXPECT_EQ(clipboardAtPaste_, std::vector<std::string>{kRoomName});
  EXPECT_EQ(sim_.ClipboardContents(), "short");
  EXPECT_EQ(sim_.CursorPosition(), kCursor);
  SetRoomRename(context_, scheduler_, false);
  ASSERT_TRUE(RunToEnd(10000));
  EXPECT_EQ(scheduler_.NowMilliseconds(), 3105u) << "the pass ends with its 3 s pause";
  EXPECT_EQ(context_->m_bRenameBusy.load(), 0);
}

TEST_F(RoomRenameTest, ElementStillShownIsHandledAgainEveryThreeSeconds) {
  OpenGame(true);
  DrawRoomNameElement(sim_, {700, 40});
  SwitchOn();
  scheduler_.RunFor(7000);
  EXPECT_EQ(ClickTimes(), (std::vector<std::uint64_t>{0, 3105, 6210}));
  EXPECT_EQ(clipboardAtPaste_.size(), 3u);
}

// A busy clipboard cannot take the room name: a paste now would give the game the player's own
// text. Nothing is clicked or typed, and the next pass tries again.
TEST_F(RoomRenameTest, BusyClipboardWaitsForTheNextPass) {
  OpenGame(true);
  DrawRoomNameElement(sim_, {700, 40});
  sim_.SetClipboardContents("mine");
  sim_.SetClipboardBusy(true);
  SwitchOn();
  scheduler_.RunFor(1000);
  EXPECT_TRUE(sim_.LogLines().empty());
  EXPECT_TRUE(clipboardAtPaste_.empty());
  EXPECT_EQ(sim_.ClipboardContents(), "mine");
  sim_.SetClipboardBusy(false);
  scheduler_.RunFor(3000);
  EXPECT_EQ(ClickTimes(), std::vector<std::uint64_t>{3000});
  EXPECT_EQ(clipboardAtPaste_, std::vector<std::string>{kRoomName});
  EXPECT_EQ(sim_.ClipboardContents(), "mine");
}

// What the player had on the clipboard comes back as it was: text in its Unicode form and pictures.
// A clipboard holding anything that could not be put back is not touched and the room keeps its name.
TEST_F(RoomRenameTest, ClipboardFormatsKeptOrLeftAlone) {
  using Formats = std::map<unsigned, std::string>;
  const std::string unicode("m\0i\0\x3D\xD8\x00\xDE\0\0", 10);  // "mi" and an emoji, UTF-16
  const std::string locale("\x04\x08\0\0", 4);
  const std::string picture(40 + 16, '\x7F');
  struct Row {
    const char* name;
    Formats held;
    bool renamed;
    Formats after;
  };
  const Row rows[] = {
      {"empty", {}, true, {}},
      {"Unicode text with its derived forms",
       {{platform::kClipboardUnicodeText, unicode},
        {platform::kClipboardLocale, locale},
        {platform::kClipboardText, std::string("mi?\0", 4)}},
       true,
       {{platform::kClipboardUnicodeText, unicode}, {platform::kClipboardLocale, locale}}},
      {"plain text and a picture",
       {{platform::kClipboardText, std::string("mine\0", 5)},
        {platform::kClipboardDib, picture},
        {platform::kClipboardBitmap, ""}},
       true,
       {{platform::kClipboardText, std::string("mine\0", 5)}, {platform::kClipboardDib, picture}}},
      {"files", {{15, "DROPFILES"}}, false, {{15, "DROPFILES"}}},
      {"a program's own format",
       {{0xC0DE, "cells"}, {platform::kClipboardText, std::string("x\0", 2)}},
       false,
       {{0xC0DE, "cells"}, {platform::kClipboardText, std::string("x\0", 2)}}},
      {"a bitmap without its device-independent form",
       {{platform::kClipboardBitmap, ""}},
       false,
       {{platform::kClipboardBitmap, ""}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scheduler scheduler;
    SimDesktop sim{scheduler};
    auto context = std::make_shared<RoomRenameContext>(sim, scheduler, kRoomName);
    sim.SetForeground(sim.OpenGameWindow(game::kWindowClass, kOuter, kClientWidth, kClientHeight));
    DrawRoomNameElement(sim, {700, 40});
    sim.SetClipboardFormats(row.held);
    SetRoomRename(context, scheduler, true);
    scheduler.RunFor(1000);
    EXPECT_EQ(!sim.LogLines().empty(), row.renamed);
    EXPECT_EQ(sim.ClipboardFormatsHeld(), row.after);
    SetRoomRename(context, scheduler, false);
    EXPECT_TRUE(scheduler.RunUntil([&] { return scheduler.RunningWorkers() == 0; }, 10000));
  }
}

// The game holds the clipboard open while it reads the paste: the user's text goes back once it
// lets go, and only a clipboard held for good keeps the room name.
TEST_F(RoomRenameTest, ClipboardHeldByThePasteIsRestoredOnceFree) {
  struct Row {
    std::uint64_t heldFor;
    std::string after;
  };
  for (const Row& row : {Row{0, "mine"}, Row{120, "mine"}, Row{480, "mine"}, Row{100000, kRoomName}}) {
    SCOPED_TRACE(row.heldFor);
    Scheduler scheduler;
    SimDesktop sim{scheduler};
    InterceptingDesktop desktop{sim};
    auto context = std::make_shared<RoomRenameContext>(desktop, scheduler, kRoomName);
    sim.SetForeground(sim.OpenGameWindow(game::kWindowClass, kOuter, kClientWidth, kClientHeight));
    DrawRoomNameElement(sim, {700, 40});
    sim.SetClipboardContents("mine");
    std::uint64_t freeAt = 0;
    desktop.afterKey = [&](unsigned vk, unsigned flags) {
      if (vk != kVkControl || flags == 0 || row.heldFor == 0) return;
      sim.SetClipboardBusy(true);
      freeAt = scheduler.NowMilliseconds() + row.heldFor;
    };
    SetRoomRename(context, scheduler, true);
    while (scheduler.NowMilliseconds() < 1000) {
      scheduler.RunFor(10);
      if (freeAt != 0 && scheduler.NowMilliseconds() >= freeAt) sim.SetClipboardBusy(false);
    }
    sim.SetClipboardBusy(false);
    EXPECT_EQ(sim.ClipboardContents(), row.after);
    SetRoomRename(context, scheduler, false);
    EXPECT_TRUE(scheduler.RunUntil([&] { return scheduler.RunningWorkers() == 0; }, 10000));
  }
}

TEST_F(RoomRenameTest, WaitsBeforeLookingAgain) {
  enum class Missing { kGame, kFront, kElement };
  struct Row {
    const char* name;
    Missing missing;
    std::uint64_t firstRename;
  };
  const Row rows[] = {{"no game", Missing::kGame, 10000},
                      {"not in front", Missing::kFront, 3000},
                      {"element not shown", Missing::kElement, 5000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Scheduler scheduler;
    SimDesktop sim(scheduler);
    const auto context = std::make_shared<RoomRenameContext>(sim, scheduler, kRoomName);
    platform::WindowHandle game{};
    if (row.missing != Missing::kGame)
      game = sim.OpenGameWindow(game::kWindowClass, kOuter, kClientWidth, kClientHeight);
    if (row.missing != Missing::kFront && row.missing != Missing::kGame) sim.SetForeground(game);
    if (row.missing != Missing::kElement) DrawRoomNameElement(sim, {700, 40});
    SetRoomRename(context, scheduler, true);
    scheduler.RunFor(1000);
    EXPECT_TRUE(sim.Log().empty());
    // Whatever was missing shows up during the wait.
    if (row.missing == Missing::kGame)
      sim.SetForeground(sim.OpenGameWindow(game::kWindowClass, kOuter, kClientWidth, kClientHeight));
    if (row.missing == Missing::kGame || row.missing == Missing::kElement) DrawRoomNameElement(sim, {700, 40});
    if (row.missing == Missing::kFront) sim.SetForeground(game);
    ASSERT_TRUE(scheduler.RunUntil([&] { return !sim.Log().empty(); }, 20000));
    EXPECT_EQ(sim.Log().front().time, row.firstRename);
    SetRoomRename(context, scheduler, false);
    EXPECT_TRUE(scheduler.RunUntil([&] { return scheduler.RunningWorkers() == 0; }, 20000));
  }
}

#if !defined(_WIN32)
TEST_F(RoomRenameTest, TracesOfItsWaits) {
  const platform::WindowHandle game = OpenGame(false);
  testing::internal::CaptureStderr();
  SwitchOn();
  scheduler_.RunFor(2000);
  sim_.SetForeground(game);
  scheduler_.RunFor(5000);
  SetRoomRename(context_, scheduler_, false);
  RunToEnd(10000);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "DealChangeRoomName()未激活DealChangeRoomName()");
}
#endif

TEST_F(RoomRenameTest, SwitchedOffDuringTheLongWaitEndsAfterIt) {
  SwitchOn();
  scheduler_.RunFor(4000);
  SetRoomRename(context_, scheduler_, false);
  scheduler_.RunFor(5999);
  EXPECT_EQ(scheduler_.RunningWorkers(), 1);
  scheduler_.RunFor(1);
  EXPECT_EQ(scheduler_.RunningWorkers(), 0);
  EXPECT_EQ(context_->m_bRenameBusy.load(), 0);
}

TEST_F(RoomRenameTest, SwitchedOffBeforeTheWorkerRunsEndsAtOnce) {
  OpenGame(true);
  DrawRoomNameElement(sim_, {700, 40});
  SwitchOn();
  context_->m_bRoomRename = 0;
  ASSERT_TRUE(RunToEnd(1));
  EXPECT_TRUE(sim_.Log().empty());
}

TEST_F(RoomRenameTest, SecondWorkerEndsAtOnce) {
  OpenGame(true);
  DrawRoomNameElement(sim_, {700, 40});
  SwitchOn();
  SwitchOn();
  scheduler_.RunFor(1000);
  EXPECT_EQ(ClickTimes(), std::vector<std::uint64_t>{0});
  EXPECT_EQ(scheduler_.RunningWorkers(), 1);
}

TEST_F(RoomRenameTest, GameGoneBeforeTheCaptureIsNoHit) {
  OpenGame(true);
  DrawRoomNameElement(sim_, {700, 40});
  int captures = 0;
  desktop_.beforeCapture = [this, &captures](const platform::Rect&) {
    ++captures;
    sim_.CloseGameWindow();
  };
  SwitchOn();
  scheduler_.RunFor(20000);
  EXPECT_EQ(captures, 1);
  EXPECT_TRUE(sim_.Log().empty()) << "no click at coordinates read from \"re NULL\"";
}

// The worker reads the game in its own units at every scaling and clicks where the game shows its
// field: a DPI-aware game draws in real pixels; one that is not draws as at 100 % and shows its
// field at the scaled-up point of the screen.
TEST(RoomRenameScaling, ClicksTheFieldAtEveryScalingForBothKindsOfGame) {
  constexpr Point kAnchor{1000, 42};
  // Where the double click goes in the game's own units: the outer corner, the anchor, the offset.
  constexpr Point kClick{kOuter.left + kAnchor.x + game::kRoomNameClickOffset.x,
                         kOuter.top + kAnchor.y + game::kRoomNameClickOffset.y};
  const std::string paste = " key 86 scan 0x2F flags 0" + kTagged;
  for (const int scale : {100, 125, 150, 200}) {
    for (const GameDpi dpi : {GameDpi::kAware, GameDpi::kUnaware}) {
      SCOPED_TRACE(testing::Message() << scale << " %, " << (dpi == GameDpi::kAware ? "aware" : "unaware"));
      Scheduler scheduler;
      SimDesktop sim(scheduler);
      sim.SetDisplayScale(scale);
      sim.SetCursorPosition(kCursor);
      sim.ClearLog();
      sim.SetClipboardContents("mine");
      sim.SetForeground(sim.OpenGameWindow(game::kWindowClass, kOuter, kClientWidth, kClientHeight, dpi));
      DrawRoomNameElement(sim, kAnchor);
      const auto context = std::make_shared<RoomRenameContext>(sim, scheduler, kRoomName);
      SetRoomRename(context, scheduler, true);
      scheduler.RunFor(1000);
      const int real = dpi == GameDpi::kAware ? 100 : scale;
      const std::vector<std::string> lines = sim.LogLines();
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines.front(),
                "0 cursor " + std::to_string(kClick.x * real / 100) + "," + std::to_string(kClick.y * real / 100));
      EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(paste); }), 1);
      EXPECT_EQ(sim.CursorPosition(), kCursor) << "the player's cursor is back";
      EXPECT_EQ(sim.ClipboardContents(), "mine");
      SetRoomRename(context, scheduler, false);
      EXPECT_TRUE(scheduler.RunUntil([&] { return scheduler.RunningWorkers() == 0; }, 10000));
    }
  }
}

TEST(PatternHit, OnlyRealHitsArePoints) {
  struct Row {
    const char* answer;
    std::optional<Point> hit;
  };
  const Row rows[] = {
      {"700|40", Point{700, 40}}, {"0|0", Point{0, 0}},   {"-5|3", Point{-5, 3}}, {"-1|-1", std::nullopt},
      {"re NULL", std::nullopt},  {"", std::nullopt},     {"12|", std::nullopt},  {"|5", std::nullopt},
      {"1|2|3", std::nullopt},    {"1|2x", std::nullopt}, {" 1|2", std::nullopt}, {"99999999999|1", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    EXPECT_EQ(PatternHit(row.answer), row.hit);
  }
}

}  // namespace
