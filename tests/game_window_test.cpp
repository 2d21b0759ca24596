// The game window as the automation sees it, on the simulated desktop.
#include <gtest/gtest.h>

#include "automation/game_window.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::WindowHandle;

// The fixture opens windows at (100, 50) with a client 8 narrower and 34 shorter than the outer
// size.
class GameWindowTest : public testing::Test {
 protected:
  WindowHandle Open(int width, int height) {
    return desktop_.OpenGameWindow("GAMEAPP", {100, 50, 100 + width, 50 + height}, width - 8, height - 34);
  }
  platform::sim::VirtualTime time_;
  platform::sim::SimDesktop desktop_{time_};
};

// The height is always 600, so only the width decides. Class 1 is 1280 and up, 2 is 1024 to 1279,
// 3 is 960 to 1023, 4 is 800 to 959 and 5 is below 800. Narrow means below 960.
TEST_F(GameWindowTest, SizeClassAndNarrownessFollowTheOuterWidth) {
  struct Case {
    int width;
    int sizeClass;
    bool narrow;
  };
  const Case cases[] = {{1920, 1, false}, {1280, 1, false}, {1279, 2, false}, {1024, 2, false}, {1023, 3, false},
                        {960, 3, false},  {959, 4, true},   {800, 4, true},   {799, 5, true},   {200, 5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    const WindowHandle game = Open(c.width, 600);
    EXPECT_EQ(GameSizeClass(desktop_, game), c.sizeClass);
    EXPECT_EQ(IsNarrowGameWindow(desktop_, game), c.narrow);
  }
}

// The window is found by its class; a window of another class is not. It counts as in front only
// after SetForeground, and after it closes it is neither found nor in front.
TEST_F(GameWindowTest, FoundByClassAloneAndInFrontOnlyWithTheKeyboard) {
  EXPECT_EQ(FindGameWindow(desktop_), WindowHandle::kNone);
  EXPECT_FALSE(IsGameInFront(desktop_));

  desktop_.OpenGameWindow("NOTTHEGAME", {0, 0, 800, 600}, 792, 566);
  EXPECT_EQ(FindGameWindow(desktop_), WindowHandle::kNone);

  const WindowHandle game = Open(1040, 806);
  EXPECT_EQ(FindGameWindow(desktop_), game);
  EXPECT_FALSE(IsGameInFront(desktop_));
  desktop_.SetForeground(game);
  EXPECT_TRUE(IsGameInFront(desktop_));

  desktop_.CloseGameWindow();
  EXPECT_EQ(FindGameWindow(desktop_), WindowHandle::kNone);
  EXPECT_FALSE(IsGameInFront(desktop_));
  // The handle of a reopened window must differ from the closed one, so an old handle never
  // matches.
  EXPECT_NE(Open(1040, 806), game) << "a new game window is a new handle";
}

// Only platform 2 with version 6.1 counts. A neighbouring minor, a major of 5 or 10, or platform 1
// all fail.
TEST(Windows7Test, OnlyNtVersionSixOne) {
  struct Case {
    platform::VersionRecord version;
    bool windows7;
  };
  const Case cases[] = {{{2, 6, 1}, true},   {{2, 6, 0}, false}, {{2, 6, 2}, false},
                        {{2, 10, 0}, false}, {{2, 5, 1}, false}, {{1, 6, 1}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version.platformId << " " << c.version.major << "." << c.version.minor);
    EXPECT_EQ(IsWindows7(c.version), c.windows7);
  }
}

// The outer rectangle is 1040 x 806. The Windows 7 allowance takes 16 x 38 off it, giving 1024 x
// 768, and the other takes 8 x 34, giving 1032 x 772. In both cases the teal point is x 1, two
// rows above the estimated client height.
TEST(FrameAllowance, EstimatesClientAndProbesOfTheStartSignal) {
  struct Case {
    bool windows7;
    Point client;
    Point a, b, c;
    Point teal;
  };
  const Case cases[] = {
      {true, {1024, 768}, {448, 211}, {563, 236}, {532, 218}, {1, 766}},
      {false, {1032, 772}, {451, 212}, {567, 238}, {536, 220}, {1, 770}},
  };
  const Rect outer{300, 200, 1340, 1006};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.windows7);
    const game::FrameAllowance frame = FrameAllowanceOf(c.windows7);
    const Point client = EstimatedClientSize(outer, frame);
    EXPECT_EQ(client, c.client);
    EXPECT_EQ(StartSignalPoint(client, game::kStartSignal[0]), c.a);
    EXPECT_EQ(StartSignalPoint(client, game::kStartSignal[1]), c.b);
    EXPECT_EQ(StartSignalPoint(client, game::kStartSignal[2]), c.c);
    EXPECT_EQ(TealMarkPoint(outer, frame), c.teal);
  }
}

// The products are taken in single precision: at these client estimates probe C lands one pixel
// further than a double-precision product would put it (800 x 600: (415, 170)).
TEST(FrameAllowance, StartSignalProductsInSinglePrecision) {
  struct Case {
    Point client;
    Point a, b, c;
  };
  // Doubling 800 x 600 doubles every point. Halving drops fractions, so 165 / 2 gives 82 and 171 /
  // 2 gives 85.
  const Case cases[] = {
      {{800, 600}, {350, 165}, {440, 184}, {416, 171}},
      {{1600, 1200}, {700, 330}, {880, 369}, {832, 342}},
      {{400, 300}, {175, 82}, {220, 92}, {208, 85}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.client.x << "x" << c.client.y);
    EXPECT_EQ(StartSignalPoint(c.client, game::kStartSignal[0]), c.a);
    EXPECT_EQ(StartSignalPoint(c.client, game::kStartSignal[1]), c.b);
    EXPECT_EQ(StartSignalPoint(c.client, game::kStartSignal[2]), c.c);
  }
}

}  // namespace
