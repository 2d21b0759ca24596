// The status line: its text for each state of the game window, the start boost and the dance, the
// game window followed as it goes away and comes back, and the tray icon's tip it makes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/status_line.h"
#include "app/tray_icon_state.h"
#include "automation/start_boost.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::WindowHandle;

StatusFacts Shown(int width, int height, BoostPhase boost) {
  StatusFacts facts;
  facts.game = GameSight::kShown;
  facts.client = {width, height};
  facts.boost = boost;
  return facts;
}

TEST(StatusLine, TextForEachState) {
  StatusFacts minimized = Shown(0, 0, BoostPhase::kArmed);
  minimized.game = GameSight::kMinimized;
  StatusFacts fired = Shown(1024, 768, BoostPhase::kRacing);
  fired.reactionMs = 42;
  StatusFacts instant = Shown(800, 600, BoostPhase::kBoosting);
  instant.reactionMs = 0;
  StatusFacts dancing = fired;
  dancing.danceOn = true;
  dancing.danceKey = 114;
  StatusFacts danceWithoutBoost = Shown(1024, 768, BoostPhase::kOff);
  danceWithoutBoost.danceOn = true;
  danceWithoutBoost.danceKey = 'D';
  danceWithoutBoost.danceModifiers = 2;
  StatusFacts danceOffKeepsItsKey = fired;
  danceOffKeepsItsKey.danceKey = 114;
  struct Case {
    StatusFacts facts;
    std::string line;
  };
  const Case cases[] = {
      {StatusFacts{}, "未找到游戏 · 起跑加速 关闭"},
      {minimized, "游戏已最小化 · 起跑加速 待命"},
      {Shown(1024, 768, BoostPhase::kArmed), "游戏 1024×768 · 起跑加速 待命"},
      {Shown(1024, 768, BoostPhase::kBoosting), "游戏 1024×768 · 起跑加速 加速中"},
      {Shown(1024, 768, BoostPhase::kRacing), "游戏 1024×768 · 起跑加速 比赛中"},
      {Shown(1032, 772, BoostPhase::kOff), "游戏 1032×772 · 起跑加速 关闭"},
      {fired, "游戏 1024×768 · 起跑加速 比赛中 · 上次反应 42 ms"},
      {instant, "游戏 800×600 · 起跑加速 加速中 · 上次反应 0 ms"},
      {dancing, "游戏 1024×768 · 起跑加速 比赛中 · 上次反应 42 ms · 伴舞 F3"},
      {danceWithoutBoost, "游戏 1024×768 · 起跑加速 关闭 · 伴舞 Ctrl+D"},
      {danceOffKeepsItsKey, "游戏 1024×768 · 起跑加速 比赛中 · 上次反应 42 ms"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(StatusLineText(c.facts), c.line);
  }
}

TEST(StatusLine, HotkeyNames) {
  struct Case {
    unsigned key;
    unsigned modifiers;
    const char* name;
  };
  const Case cases[] = {
      {114, 0, "F3"},     {0x87, 0, "F24"},       {'A', 1, "Shift+A"},
      {'7', 2, "Ctrl+7"}, {0x60, 4, "Alt+Num 0"}, {0x22, 7, "Ctrl+Alt+Shift+PageDown"},
      {0x20, 0, "Space"}, {0x2E, 8, "Delete"},    {0xC0, 0, "键 0xC0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HotkeyName(c.key, c.modifiers), c.name);
  }
}

// The longest line there can be still shows whole in the tip, whose shown length is the shell's.
TEST(StatusLine, TipShowsTheLongestLineWhole) {
  StatusFacts longest = Shown(10000, 10000, BoostPhase::kBoosting);
  longest.reactionMs = 99999;
  longest.danceOn = true;
  longest.danceKey = 0x22;
  longest.danceModifiers = 7;
  const std::string tip = StatusTipText(StatusLineText(longest));
  EXPECT_LE(tip.size(), kTrayShownTipLength) << tip;
  EXPECT_EQ(tip, "QQ飞车Tavrix\n" + StatusLineText(longest));
}

class GameWatchTest : public testing::Test {
 protected:
  WindowHandle Open(int width, int height) {
    return desktop_.OpenGameWindow("GAMEAPP", {0, 60, width, 60 + height}, width - 8, height - 34);
  }
  StatusFacts Look(GameWatch& watch) {
    StatusFacts facts;
    watch.Look(facts);
    return facts;
  }
  platform::sim::VirtualTime time_;
  platform::sim::SimDesktop desktop_{time_};
};

// The size is the one the start boost estimates from the outer rectangle, with each system's frame.
TEST_F(GameWatchTest, GameGoesAwayAndComesBack) {
  for (const bool windows7 : {false, true}) {
    SCOPED_TRACE(windows7 ? "Windows 7" : "other systems");
    GameWatch watch(desktop_, windows7);
    EXPECT_EQ(StatusLineText(Look(watch)), "未找到游戏 · 起跑加速 关闭");
    Open(1040, 806);
    EXPECT_EQ(Look(watch).game, GameSight::kShown);
    EXPECT_EQ(Look(watch).client, (windows7 ? platform::Point{1024, 768} : platform::Point{1032, 772}));
    desktop_.SetMinimized(true);
    EXPECT_EQ(StatusLineText(Look(watch)), "游戏已最小化 · 起跑加速 关闭");
    desktop_.SetMinimized(false);
    EXPECT_EQ(Look(watch).game, GameSight::kShown);
    desktop_.CloseGameWindow();
    EXPECT_EQ(StatusLineText(Look(watch)), "未找到游戏 · 起跑加速 关闭");
    Open(816, 634);
    EXPECT_EQ(Look(watch).client, (windows7 ? platform::Point{800, 596} : platform::Point{808, 600}));
    desktop_.CloseGameWindow();
  }
}

// At 150 % the size is the game's in its own units, as the worker reads it, whatever this thread's
// own awareness would see (here, unaware, an aware game's window scaled down).
TEST_F(GameWatchTest, SizeInTheGamesOwnPixelsAtRaisedScaling) {
  struct Case {
    platform::sim::GameDpi dpi;
    platform::Point client;
  };
  const Case cases[] = {{platform::sim::GameDpi::kUnaware, {1024, 768}}, {platform::sim::GameDpi::kAware, {1024, 768}}};
  for (const Case& c : cases) {
    desktop_.SetDisplayScale(150);
    desktop_.OpenGameWindow("GAMEAPP", {0, 60, 1040, 866}, 1032, 772, c.dpi);
    GameWatch watch(desktop_, true);
    EXPECT_EQ(Look(watch).client, c.client);
    desktop_.CloseGameWindow();
  }
}

// The boost's phase and reaction and the dance's key, read from the state the worker shares.
TEST_F(GameWatchTest, GatheredFromTheSharedState) {
  Open(1040, 806);
  GameWatch watch(desktop_, true);
  const auto boost = std::make_shared<BoostContext>(desktop_, time_, nullptr, true);
  const DanceSettings dance{true, 'Q', 4};
  const auto line = [&](bool danceOn) { return StatusLineText(GatherStatus(watch, *boost, danceOn, dance)); };
  EXPECT_EQ(line(false), "游戏 1024×768 · 起跑加速 关闭");
  boost->state.SetSwitch(true);
  EXPECT_EQ(line(false), "游戏 1024×768 · 起跑加速 待命");
  boost->state.OnStartMarks(true);
  boost->m_nReactionMs = 35;
  EXPECT_EQ(line(true), "游戏 1024×768 · 起跑加速 加速中 · 上次反应 35 ms · 伴舞 Alt+Q");
  boost->state.OnBoostEnd();
  EXPECT_EQ(line(false), "游戏 1024×768 · 起跑加速 比赛中 · 上次反应 35 ms");
  boost->state.OnRearmPoll(true);
  EXPECT_EQ(line(false), "游戏 1024×768 · 起跑加速 待命 · 上次反应 35 ms");
  boost->state.SetSwitch(false);
  EXPECT_EQ(line(false), "游戏 1024×768 · 起跑加速 关闭 · 上次反应 35 ms");
}

}  // namespace
