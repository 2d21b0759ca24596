// The simulated game's screens, drawn on the simulated desktop, as the automation reads them:
// ready probe, start-signal marks, teal re-arm mark, dance arrows and the room-name element,
// at every size class and with both frame allowances.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "automation/find_color_pattern.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/pixel_probe.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"
#include "tests/dance_sweep.h"
#include "tools/gamesim/dance_icons.h"
#include "tools/gamesim/game_screens.h"

namespace {

using platform::Point;

struct Size {
  int width;
  int height;
};

// Outer sizes of every size class, narrow and wide.
constexpr Size kSizes[] = {{1280, 1024}, {1280, 800}, {1040, 806}, {1000, 700}, {960, 720},
                           {959, 700},   {800, 600},  {799, 600},  {640, 480}};

// A game window whose frame is Wine's (4 pixels, 23 for the caption), showing one screen.
class ShownScreen {
 public:
  // Places the outer rectangle at (200, 100) and takes 8 pixels of width and 27 of height for the
  // frame, so 1040 x 806 gives a 1032 x 779 client. The version is 2.6.1 for Windows 7 and 2.10.0
  // otherwise. The window is brought to the front before the framebuffer is drawn from frame_, and
  // the DC is taken last.
  ShownScreen(Size size, bool windows7, Screen screen, std::vector<int> arrows = {}) {
    desktop_.SetVersion({2, windows7 ? 6u : 10u, windows7 ? 1u : 0u});
    frame_.outer = {200, 100, 200 + size.width, 100 + size.height};
    frame_.clientWidth = size.width - 8;
    frame_.clientHeight = size.height - 27;
    frame_.clientOffset = {4, 23};
    frame_.windows7 = windows7;
    game_ = desktop_.OpenGameWindow("GAMEAPP", frame_.outer, frame_.clientWidth, frame_.clientHeight);
    desktop_.SetForeground(game_);
    const ScreenContent content{screen, std::move(arrows), "UP DOWN INJECTED"};
    desktop_.SetFramebuffer(DrawScreen(frame_, content).Pixels());
    dc_ = desktop_.GetClientDC(game_);
  }
  // Releases the DC taken in the constructor; copying is deleted so that it is released once only.
  ~ShownScreen() { desktop_.ReleaseClientDC(game_, dc_); }
  ShownScreen(const ShownScreen&) = delete;
  ShownScreen& operator=(const ShownScreen&) = delete;

  // Every pixel of kReadyProbe must lie within the tolerance at its point for the chosen width,
  // and the first miss returns false. Passing the other width shows that the two probes differ.
  bool ReadyProbeHolds(bool narrow) {
    for (const game::ProbePixel& p : game::kReadyProbe) {
      const Point at = ReadyProbePoint(p, narrow);
      if (!PixelNear(desktop_, dc_, at.x, at.y, p.r, p.g, p.b, game::kReadyProbeTolerance)) return false;
    }
    return true;
  }

  // Positions come from the client size the tool estimates from the outer rectangle and the
  // version's frame allowance, not from the real client. The count therefore shows whether the
  // estimate lands on the drawn marks; it runs from 0 to the number of start-signal fractions.
  int StartMarksLit() {
    const Point client = EstimatedClientSize(frame_.outer, FrameAllowanceOf(IsWindows7(desktop_.SystemVersion())));
    int lit = 0;
    for (const game::Fraction& f : game::kStartSignal) {
      const Point at = StartSignalPoint(client, f);
      lit += PixelNear(desktop_, dc_, at.x, at.y, 255, 255, 255, game::kStartSignalTolerance);
    }
    return lit;
  }

  bool TealMarkShown() {
    // Like the start marks, the point comes from the outer rectangle and the allowance, not from
    // the client rectangle.
    const Point at = TealMarkPoint(desktop_.WindowRect(game_), FrameAllowanceOf(IsWindows7(desktop_.SystemVersion())));
    return IsTealMarkPixel(desktop_, dc_, at.x, at.y);
  }

  std::vector<int> SweepDance() { return SweepDanceStrip(desktop_, game_); }

  // Searches the whole client rectangle; the tests compare the answer with "x|y", or with "-1|-1"
  // when the element is absent.
  std::string FindRoomName() {
    const platform::Rect client = desktop_.ClientRect(game_);
    return FindColorPattern(desktop_, game_, client.left, client.top, client.right, client.bottom,
                            game::kRoomNameAnchor, game::kRoomNamePoints, game::kRoomNameSimilarity);
  }

  const ScreenFrame& Frame() const { return frame_; }

 private:
  // time_ must be declared before desktop_, which is built from it, because members are
  // initialised in declaration order.
  platform::sim::VirtualTime time_;
  platform::sim::SimDesktop desktop_{time_};
  platform::WindowHandle game_{};
  platform::DeviceContext dc_{};
  ScreenFrame frame_;
};

// Formats a point the way FindRoomName answers, for example (10, 20) gives "10|20".
std::string AnswerOf(Point p) { return std::to_string(p.x) + "|" + std::to_string(p.y); }

// Runs at every size without Windows 7. The room screen satisfies only the probe of its own width,
// and every other screen fails that probe.
TEST(GameScreens, RoomWaitsForReadyAtEveryWidth) {
  for (const Size size : kSizes) {
    SCOPED_TRACE(size.width);
    const bool narrow = size.width < game::kNarrowWidth;
    ShownScreen room(size, false, Screen::kRoom);
    EXPECT_TRUE(room.ReadyProbeHolds(narrow));
    EXPECT_FALSE(room.ReadyProbeHolds(!narrow)) << "the probe of the other width";
    for (const Screen other : {Screen::kReady, Screen::kStart, Screen::kRace, Screen::kDance, Screen::kBlank}) {
      SCOPED_TRACE(ScreenName(other));
      // The other screens get arrows {1, 2}, so the dance screen is not empty.
      EXPECT_FALSE(ShownScreen(size, false, other, {1, 2}).ReadyProbeHolds(narrow));
    }
  }
}

// Runs both frame allowances over every size. Only the start screen lights marks, all three of
// them, and only the re-arm screen shows the teal mark.
TEST(GameScreens, StartMarksAndTealMarkWhereTheToolEstimates) {
  for (const bool windows7 : {true, false}) {
    for (const Size size : kSizes) {
      SCOPED_TRACE(testing::Message() << size.width << "x" << size.height << " windows 7 " << windows7);
      ShownScreen start(size, windows7, Screen::kStart);
      ShownScreen race(size, windows7, Screen::kRace);
      ShownScreen rearm(size, windows7, Screen::kRearm);
      ShownScreen room(size, windows7, Screen::kRoom);
      EXPECT_EQ(start.StartMarksLit(), 3);
      EXPECT_EQ(race.StartMarksLit(), 0);
      EXPECT_EQ(rearm.StartMarksLit(), 0);
      EXPECT_EQ(room.StartMarksLit(), 0);
      EXPECT_TRUE(rearm.TealMarkShown());
      EXPECT_FALSE(race.TealMarkShown());
      EXPECT_FALSE(start.TealMarkShown());
      EXPECT_FALSE(room.TealMarkShown());
    }
  }
}

TEST(GameScreens, DanceSweepReadsTheArrowsInOrderAtEverySizeClass) {
  // Thirteen arrows, more than some strips hold; the laid-out icons are the part the strip shows.
  const std::vector<int> arrows = {1, 3, 2, 4, 4, 1, 2, 3, 1, 1, 2, 4, 3};
  for (const Size size : kSizes) {
    SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
    ShownScreen dance(size, true, Screen::kDance, arrows);
    std::vector<int> shown;
    for (const DanceIcon& icon : LayOutDanceIcons(dance.Frame(), arrows)) shown.push_back(icon.code);
    // Whatever the size, at least six icons must fit.
    ASSERT_GE(shown.size(), 6u) << "the strip holds a sequence";
    // Compares over the length of shown, so the icons must be a prefix of arrows, in their order.
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), arrows.begin())) << "the arrows in their order";
    // The sweep must read exactly the icons laid out, no more and no fewer.
    EXPECT_EQ(dance.SweepDance(), shown);
    // A dance screen with no arrows reads as empty.
    EXPECT_TRUE(ShownScreen(size, true, Screen::kDance).SweepDance().empty());
  }
}

// On the room and ready screens the search finds the drawn anchor. A click 200 pixels left of it
// and 80 below, moved by the client offset, must fall strictly inside the field.
TEST(GameScreens, RoomNameElementAtItsAnchorWithTheFieldAtTheClickPoint) {
  for (const Size size : kSizes) {
    SCOPED_TRACE(size.width);
    for (const Screen screen : {Screen::kRoom, Screen::kReady}) {
      ShownScreen room(size, false, screen);
      const Point anchor = RoomNameAnchor(room.Frame());
      EXPECT_EQ(room.FindRoomName(), AnswerOf(anchor));
      const platform::Rect field = RoomNameField(room.Frame());
      // For example, anchor (700, 300) with offset (4, 23) gives the click (496, 357).
      const Point click{anchor.x - 200 - room.Frame().clientOffset.x, anchor.y + 80 - room.Frame().clientOffset.y};
      EXPECT_TRUE(click.x > field.left && click.x < field.right && click.y > field.top && click.y < field.bottom);
    }
    for (const Screen other : {Screen::kStart, Screen::kRearm, Screen::kDance, Screen::kBlank}) {
      // Screens without the element answer "-1|-1", even when arrows are drawn.
      EXPECT_EQ(ShownScreen(size, false, other, {1, 2, 3}).FindRoomName(), "-1|-1");
    }
  }
}

}  // namespace
