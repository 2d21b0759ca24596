// The diagnostic snapshot on the simulated desktop: where the marks sit in the picture for each
// size class, display scaling and kind of game, the probes' colours against the screen shown, the
// picture's PNG decoding back to the capture plus the marks, and a game window that is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "automation/diagnostic_report.h"
#include "codec/png_writer.h"
#include "platform/sim/scheduler.h"
#include "platform/sim/sim_desktop.h"
#include "tools/gamesim/game_screens.h"
#include "ui/skin/png_pixels.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::sim::GameDpi;

class DiagnosticSnapshotTest : public testing::Test {
 protected:
  // A game window at (100, 50) with Wine's frame (4 pixels, 23 for the caption), in front.
  void OpenGame(int width, int height, GameDpi dpi = GameDpi::kAware) {
    frame_ = {{100, 50, 100 + width, 50 + height}, width - 8, height - 27, {4, 23}, false};
    desktop_.OpenGameWindow("GAMEAPP", frame_.outer, frame_.clientWidth, frame_.clientHeight, dpi);
  }
  // Every pixel differs from its neighbours, so a pixel drawn over or moved shows.
  std::vector<std::uint32_t> ShowNoise() {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(frame_.clientWidth) * frame_.clientHeight);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) >> 8;
    desktop_.SetFramebuffer(pixels);
    return pixels;
  }
  void Show(Screen screen) { desktop_.SetFramebuffer(DrawScreen(frame_, {screen, {}, ""}).Pixels()); }

  const ProbeReading& Probe(const GameSnapshot& snapshot, const std::string& name) {
    const auto found = std::find_if(snapshot.probes.begin(), snapshot.probes.end(),
                                    [&](const ProbeReading& p) { return p.name == name; });
    EXPECT_NE(found, snapshot.probes.end()) << name;
    return *found;
  }

  platform::sim::Scheduler scheduler_;
  platform::sim::SimDesktop desktop_{scheduler_};
  ScreenFrame frame_;
};

std::uint32_t PixelAt(const Picture& picture, Point p) {
  return picture.pixels[static_cast<std::size_t>(p.y) * picture.width + p.x];
}

// Where the automation probes, for each size class, worked out from the game's facts by hand:
// the start marks at fractions of the estimated client (outer − 8 × 34), the ready probe's first
// point 9 pixels further left below 960, the teal mark 36 above the outer height, the strip of
// the size class with the sweep's reach (20 pixels right, 30 short of its bottom).
struct MarkCase {
  int width;
  int height;
  Point startA;
  Point startC;
  Point ready1;
  Point rearm;
  Rect strip;
  std::string danceLabel;
};

const MarkCase kMarkCases[] = {
    {1296, 806, {563, 212}, {669, 220}, {51, 17}, {1, 770}, {270, 650, 1019, 710}, "DANCE CLASS 1"},
    {1040, 806, {451, 212}, {536, 220}, {51, 17}, {1, 770}, {220, 625, 829, 685}, "DANCE CLASS 2"},
    {976, 700, {423, 183}, {503, 189}, {51, 17}, {1, 664}, {210, 490, 779, 550}, "DANCE CLASS 3"},
    {816, 620, {353, 161}, {420, 167}, {42, 17}, {1, 584}, {170, 490, 639, 533}, "DANCE CLASS 4"},
    {656, 520, {283, 133}, {336, 138}, {42, 17}, {1, 484}, {135, 390, 524, 430}, "DANCE CLASS 5"},
};

// A game that is DPI aware and one that is not, at 100 % and above: the snapshot reads the window
// in the game's own units, as the automation does, so the marks sit where the automation probes.
TEST_F(DiagnosticSnapshotTest, MarksSitWhereTheAutomationProbesForEverySizeClassAndScaling) {
  for (const MarkCase& c : kMarkCases) {
    for (const int scale : {100, 150}) {
      for (const GameDpi dpi : {GameDpi::kAware, GameDpi::kUnaware}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << scale << " %, "
                                        << (dpi == GameDpi::kAware ? "aware" : "unaware"));
        desktop_.SetDisplayScale(scale);
        OpenGame(c.width, c.height, dpi);
        const std::vector<std::uint32_t> shown = ShowNoise();
        const std::optional<GameSnapshot> snapshot = TakeGameSnapshot(desktop_, false);
        ASSERT_TRUE(snapshot.has_value());
        EXPECT_EQ(snapshot->outer, frame_.outer);
        const std::vector<DiagnosticMark> marks = DiagnosticMarks(snapshot->outer, false);
        ASSERT_EQ(marks.size(), 6u);
        EXPECT_EQ(marks[0].label, "START A");
        EXPECT_EQ(marks[0].points, std::vector<Point>{c.startA});
        EXPECT_EQ(marks[2].points, std::vector<Point>{c.startC});
        EXPECT_EQ(marks[3].label, "READY");
        ASSERT_EQ(marks[3].points.size(), 8u);
        EXPECT_EQ(marks[3].points[0], c.ready1);
        EXPECT_EQ(marks[4].label, "REARM");
        EXPECT_EQ(marks[4].points, std::vector<Point>{c.rearm});
        EXPECT_EQ(marks[5].label, c.danceLabel);
        EXPECT_EQ(marks[5].area, c.strip);

        const Picture& picture = snapshot->picture;
        ASSERT_EQ(picture.width, frame_.clientWidth);
        ASSERT_EQ(picture.height, frame_.clientHeight);
        for (const DiagnosticMark& mark : marks) {
          SCOPED_TRACE(mark.label);
          for (const Point p : mark.points) {
            EXPECT_EQ(PixelAt(picture, p), shown[static_cast<std::size_t>(p.y) * picture.width + p.x])
                << "the probed pixel stays as captured";
            EXPECT_EQ(PixelAt(picture, {p.x + kMarkRingRadius, p.y}), mark.colour) << "ring right of it";
            EXPECT_EQ(PixelAt(picture, {p.x, p.y - kMarkRingRadius}), mark.colour) << "ring above it";
          }
          if (mark.points.empty()) {
            EXPECT_EQ(PixelAt(picture, {mark.area.left, mark.area.top}), mark.colour);
            EXPECT_EQ(PixelAt(picture, {mark.area.right - 1, mark.area.bottom - 1}), mark.colour);
          }
        }
      }
    }
  }
}

TEST_F(DiagnosticSnapshotTest, OnWindows7TheStartAndRearmMarksFollowItsFrameAllowance) {
  OpenGame(1040, 806);
  const std::vector<DiagnosticMark> marks = DiagnosticMarks(frame_.outer, true);
  EXPECT_EQ(marks[0].points, (std::vector<Point>{{448, 211}}));
  EXPECT_EQ(marks[1].points, (std::vector<Point>{{563, 236}}));
  EXPECT_EQ(marks[4].points, (std::vector<Point>{{1, 766}}));
}

// Each screen of the game lights the probes the automation waits for there, and only those.
TEST_F(DiagnosticSnapshotTest, ProbesReadTheColoursOfTheScreenShown) {
  OpenGame(1040, 806);
  Show(Screen::kStart);
  GameSnapshot start = *TakeGameSnapshot(desktop_, false);
  ASSERT_EQ(start.probes.size(), 12u);
  for (const char* name : {"START A", "START B", "START C"}) {
    const ProbeReading& probe = Probe(start, name);
    EXPECT_TRUE(probe.holds) << name;
    EXPECT_EQ(probe.read, platform::MakeColor(255, 255, 255)) << name;
    EXPECT_EQ(probe.wanted, std::vector<platform::Color>{platform::MakeColor(255, 255, 255)});
    EXPECT_EQ(probe.tolerance, 1);
  }
  EXPECT_FALSE(Probe(start, "READY 1").holds);
  EXPECT_FALSE(Probe(start, "REARM").holds);

  Show(Screen::kRoom);
  const GameSnapshot room = *TakeGameSnapshot(desktop_, false);
  for (int i = 1; i <= 8; ++i) EXPECT_TRUE(Probe(room, "READY " + std::to_string(i)).holds) << i;
  EXPECT_EQ(Probe(room, "READY 4").at, (Point{64, 30}));
  EXPECT_FALSE(Probe(room, "START A").holds);

  Show(Screen::kRearm);
  const GameSnapshot rearm = *TakeGameSnapshot(desktop_, false);
  const ProbeReading& teal = Probe(rearm, "REARM");
  EXPECT_TRUE(teal.holds);
  EXPECT_EQ(teal.wanted.size(), 3u);
  EXPECT_NE(std::find(teal.wanted.begin(), teal.wanted.end(), teal.read), teal.wanted.end());
}

TEST_F(DiagnosticSnapshotTest, ThePictureDecodesBackToTheCapturePlusTheMarks) {
  OpenGame(816, 620);
  const std::vector<std::uint32_t> shown = ShowNoise();
  const GameSnapshot snapshot = *TakeGameSnapshot(desktop_, false);
  const std::string png = EncodePng(snapshot.picture.width, snapshot.picture.height, snapshot.picture.pixels);
  const std::optional<PngPixels> decoded = DecodePng({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
  ASSERT_TRUE(decoded.has_value());
  ASSERT_EQ(decoded->width, frame_.clientWidth);
  ASSERT_EQ(decoded->height, frame_.clientHeight);
  std::size_t marked = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    ASSERT_EQ(decoded->pixels[i], 0xFF000000u | snapshot.picture.pixels[i]) << "pixel " << i;
    if (snapshot.picture.pixels[i] != shown[i]) ++marked;
  }
  EXPECT_GT(marked, 0u) << "the marks are in the picture";
  EXPECT_LT(marked, shown.size() / 20) << "and little else changed";
}

TEST_F(DiagnosticSnapshotTest, WithoutAGameWindowThereIsNoSnapshot) {
  EXPECT_FALSE(TakeGameSnapshot(desktop_, false).has_value());
  OpenGame(1040, 806);
  desktop_.CloseGameWindow();
  EXPECT_FALSE(TakeGameSnapshot(desktop_, false).has_value());
}

// Without a device context the probes say they could not read, the picture still comes.
TEST_F(DiagnosticSnapshotTest, AProbeThatCannotBeReadSaysSo) {
  OpenGame(1040, 806);
  Show(Screen::kStart);
  desktop_.FailDeviceContexts(5);
  const GameSnapshot snapshot = *TakeGameSnapshot(desktop_, false);
  EXPECT_EQ(Probe(snapshot, "START A").read, platform::kInvalidColor);
  EXPECT_FALSE(Probe(snapshot, "START A").holds);
  EXPECT_FALSE(snapshot.picture.pixels.empty());
  EXPECT_EQ(desktop_.OpenDeviceContexts(), 0);
}

}  // namespace
