// Single-pixel probes: tolerance bounds, unreadable pixels, the teal mark and its trace.
#include <gtest/gtest.h>

#include <string>

#include "automation/pixel_probe.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::MakeColor;

class PixelProbeTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a simulated desktop with one game window and its client DC. Pixels are
    // readable up to x 99 and y 49, as the unreadable-pixel test shows.
    game_ = desktop_.OpenGameWindow("GAMEAPP", {0, 0, 108, 84}, 100, 50);
    dc_ = desktop_.GetClientDC(game_);
  }
  // The DC taken in SetUp is handed back here.
  void TearDown() override { desktop_.ReleaseClientDC(game_, dc_); }

  platform::sim::VirtualTime time_;
  platform::sim::SimDesktop desktop_{time_};
  platform::WindowHandle game_{};
  platform::DeviceContext dc_{};
};

TEST_F(PixelProbeTest, PixelNearBoundsAreInclusivePerChannel) {
  struct Case {
    platform::Color pixel;
    int r, g, b, tolerance;
    bool near;
  };
  // Each channel must lie within the tolerance on its own, with inclusive bounds. With tolerance
  // 1, 254 passes against 255 and 253 fails in any channel. With tolerance 0, only the exact
  // colour passes.
  const Case cases[] = {
      {MakeColor(254, 255, 255), 255, 255, 255, 1, true},  {MakeColor(253, 255, 255), 255, 255, 255, 1, false},
      {MakeColor(255, 253, 255), 255, 255, 255, 1, false}, {MakeColor(255, 255, 253), 255, 255, 255, 1, false},
      {MakeColor(254, 254, 254), 255, 255, 255, 1, true},  {MakeColor(176, 74, 4), 180, 70, 0, 4, true},
      {MakeColor(175, 70, 0), 180, 70, 0, 4, false},       {MakeColor(180, 70, 5), 180, 70, 0, 4, false},
      {MakeColor(18, 125, 122), 18, 125, 122, 0, true},    {MakeColor(18, 125, 121), 18, 125, 122, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pixel << " tolerance " << c.tolerance);
    // One pixel is reused and overwritten for every case.
    desktop_.SetPixel(7, 9, c.pixel);
    EXPECT_EQ(PixelNear(desktop_, dc_, 7, 9, c.r, c.g, c.b, c.tolerance), c.near);
  }
}

// A pixel read that fails answers all bits set, which reads as white: such a pixel must never
// pass for the white start-signal marks.
TEST_F(PixelProbeTest, UnreadablePixelsNeverMatchEvenWhite) {
  // One past the right and bottom edges, and negative coordinates.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {100, 0}, {0, 50}}) {
    SCOPED_TRACE(testing::Message() << x << "," << y);
    EXPECT_FALSE(PixelNear(desktop_, dc_, x, y, 255, 255, 255, 1));
  }
  desktop_.SetPixel(99, 49, MakeColor(255, 255, 255));
  EXPECT_TRUE(PixelNear(desktop_, dc_, 99, 49, 255, 255, 255, 1));
  // Without a DC the read fails too, even where the pixel is white.
  EXPECT_FALSE(PixelNear(desktop_, platform::DeviceContext::kNone, 99, 49, 255, 255, 255, 1));
}

TEST_F(PixelProbeTest, TealMarkIsOneOfThreeExactColours) {
  struct Case {
    platform::Color pixel;
    bool teal;
  };
  // Only the three listed colours count; one unit off in any channel fails.
  const Case cases[] = {
      {MakeColor(18, 125, 122), true},  {MakeColor(25, 129, 132), true},  {MakeColor(24, 131, 127), true},
      {MakeColor(18, 125, 123), false}, {MakeColor(19, 125, 122), false}, {MakeColor(24, 131, 128), false},
      {MakeColor(25, 129, 131), false}, {MakeColor(0, 0, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pixel);
    desktop_.SetPixel(1, 40, c.pixel);
    EXPECT_EQ(IsTealMarkPixel(desktop_, dc_, 1, 40), c.teal);
  }
  EXPECT_FALSE(IsTealMarkPixel(desktop_, dc_, 1, 50)) << "below the client area";
}

#if !defined(_WIN32)
// The trace goes to standard error and is checked only off Windows. The DC is printed in hex, and
// the colour and position in decimal.
TEST_F(PixelProbeTest, TealMarkTracesWhatItRead) {
  desktop_.SetPixel(1, 44, MakeColor(25, 129, 132));
  testing::internal::CaptureStderr();
  IsTealMarkPixel(desktop_, dc_, 1, 44);
  char expected[128];
  std::snprintf(expected, sizeof expected, "*********** HDC=%x , R=25,G=129,B=132 , x=1,y=44 ***********\n",
                static_cast<unsigned>(dc_));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);
}
#endif

}  // namespace
