// Finding colour patterns in the game window's client area, on the simulated desktop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/find_color_pattern.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::MakeColor;
using platform::Rect;

constexpr int kWidth = 400;
constexpr int kHeight = 48;
// Right and bottom are exclusive: the area {390, 40, 410, 60} below ends at pixel (409, 59), and
// {10, 10, 10, 30} is empty.
constexpr Rect kWhole{0, 0, kWidth, kHeight};

// A pixel painted on the simulated client area before a search.
struct Dot {
  int x;
  int y;
  platform::Color color;
};

// offsets is a comma-separated list of dx|dy|colour points relative to the anchor, where a minus
// before the colour names one that must not be there. answer is the expected "x|y" text, or
// "-1|-1" when nothing matches.
struct Case {
  const char* name;
  std::vector<Dot> dots;
  Rect area;
  const char* anchor;
  const char* offsets;
  float similarity;
  const char* answer;
};

// "FFFFC7" is red C7, green FF, blue FF on screen.
const platform::Color kPale = MakeColor(0xC7, 0xFF, 0xFF);

// Colour distance is the sum of the channel differences, and the cases put the limit just below 70
// at 0.3 and below 40 at 0.6. So 30 + 39 = 69 passes at 0.3, and swapping red and blue gives 56 +
// 56 = 112, which fails. Among several matches, the later one in row order is answered.
TEST(FindColorPattern, Answers) {
  // A point beyond the area's width reads the row-major copy and wraps into the neighbouring row,
  // up to three columns past either edge. With width 10, anchor x 9 and dx 4 read column 3 of the
  // next row, while dx 5 fails. Likewise dx -315 fails from x 2 on the 400-wide area, but from x
  // 320 it lands on (5, 14).
  const Case cases[] = {
      {"exact anchor", {{10, 20, kPale}}, kWhole, "FFFFC7", "", 0.3f, "10|20"},
      {"distance 69 at 0.3", {{10, 20, MakeColor(0xC7 - 30, 0xFF - 39, 0xFF)}}, kWhole, "FFFFC7", "", 0.3f, "10|20"},
      {"distance 70 at 0.3", {{10, 20, MakeColor(0xC7 - 31, 0xFF - 39, 0xFF)}}, kWhole, "FFFFC7", "", 0.3f, "-1|-1"},
      {"channels swapped: distance 112", {{10, 20, MakeColor(0xFF, 0xFF, 0xC7)}}, kWhole, "FFFFC7", "", 0.3f, "-1|-1"},
      {"distance 39 at 0.6", {{3, 4, MakeColor(0xC7, 0xFF - 39, 0xFF)}}, kWhole, "FFFFC7", "", 0.6f, "3|4"},
      {"distance 40 at 0.6", {{3, 4, MakeColor(0xC7 - 1, 0xFF - 39, 0xFF)}}, kWhole, "FFFFC7", "", 0.6f, "-1|-1"},
      {"later in the row wins", {{5, 10, kPale}, {6, 10, kPale}}, kWhole, "FFFFC7", "", 0.3f, "6|10"},
      {"lower row wins", {{399, 9, kPale}, {0, 10, kPale}}, kWhole, "FFFFC7", "", 0.3f, "0|10"},
      {"point more than three columns outside",
       {{2, 20, kPale}, {87, 13, MakeColor(0x29, 0x29, 0x29)}},
       kWhole,
       "FFFFC7",
       "-315|-6|292929",
       0.6f,
       "-1|-1"},
      {"the same point inside",
       {{320, 20, kPale}, {5, 14, MakeColor(0x29, 0x29, 0x29)}},
       kWhole,
       "FFFFC7",
       "-315|-6|292929",
       0.6f,
       "320|20"},
      {"exclusion: near white below",
       {{7, 7, kPale}, {7, 8, MakeColor(240, 250, 255)}},
       kWhole,
       "FFFFC7",
       "0|1|-FFFFFF",
       0.6f,
       "-1|-1"},
      {"exclusion: grey below",
       {{7, 7, kPale}, {7, 8, MakeColor(160, 160, 160)}},
       kWhole,
       "FFFFC7",
       "0|1|-FFFFFF",
       0.6f,
       "7|7"},
      {"points must all match",
       {{30, 30, kPale}, {31, 30, MakeColor(0x07, 0xC3, 0xFF)}},
       kWhole,
       "FFFFC7",
       "1|0|FFC307,0|1|FFC307",
       0.3f,
       "-1|-1"},
      {"client coordinates of a sub-area", {{20, 10, kPale}}, {8, 4, 40, 30}, "FFFFC7", "", 0.3f, "20|10"},
      {"anchor outside the sub-area", {{20, 10, kPale}}, {21, 4, 40, 30}, "FFFFC7", "", 0.3f, "-1|-1"},
      {"x + dx - 3 = width still reads the next row",
       {{9, 3, kPale}, {3, 4, MakeColor(1, 2, 3)}},
       {0, 0, 10, 10},
       "FFFFC7",
       "4|0|030201",
       0.99f,
       "9|3"},
      {"x + dx - 3 > width fails",
       {{9, 3, kPale}, {4, 4, MakeColor(1, 2, 3)}},
       {0, 0, 10, 10},
       "FFFFC7",
       "5|0|030201",
       0.99f,
       "-1|-1"},
      {"x + dx + 3 = 0 reads the previous row",
       {{0, 3, kPale}, {7, 2, MakeColor(1, 2, 3)}},
       {0, 0, 10, 10},
       "FFFFC7",
       "-3|0|030201",
       0.99f,
       "0|3"},
      {"x + dx + 3 < 0 fails",
       {{0, 3, kPale}, {6, 2, MakeColor(1, 2, 3)}},
       {0, 0, 10, 10},
       "FFFFC7",
       "-4|0|030201",
       0.99f,
       "-1|-1"},
      {"beyond the client area the copy is black", {}, {390, 40, 410, 60}, "000000", "", 0.99f, "409|59"},
      {"no match", {{10, 20, MakeColor(1, 1, 1)}}, kWhole, "FFFFC7", "", 0.3f, "-1|-1"},
      {"empty rectangle", {{10, 20, kPale}}, {10, 10, 10, 30}, "FFFFC7", "", 0.3f, "re NULL"},
      {"inverted rectangle", {{10, 20, kPale}}, {10, 30, 20, 10}, "FFFFC7", "", 0.3f, "re NULL"},
  };
  // Each case gets its own desktop and game window, so the dots of one case never reach another.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::sim::VirtualTime time;
    platform::sim::SimDesktop desktop(time);
    const platform::WindowHandle game =
        desktop.OpenGameWindow("GAMEAPP", {0, 0, kWidth + 8, kHeight + 34}, kWidth, kHeight);
    for (const Dot& d : c.dots) desktop.SetPixel(d.x, d.y, d.color);
    EXPECT_EQ(FindColorPattern(desktop, game, c.area.left, c.area.top, c.area.right, c.area.bottom, c.anchor, c.offsets,
                               c.similarity),
              c.answer);
  }
}

// Without a window there is nothing to copy, so the search answers "re NULL" and the capture is
// empty.
TEST(FindColorPattern, NoWindowNoCapture) {
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  EXPECT_EQ(FindColorPattern(desktop, platform::WindowHandle::kNone, 0, 0, 10, 10, "000000", "", 0.3f), "re NULL");
  EXPECT_FALSE(CaptureClientArea(desktop, platform::WindowHandle::kNone, {0, 0, 10, 10}));
}

// The capture of {4, 5, 8, 7} is 4 by 2 pixels in rows from top to bottom: (5, 6) lands at index 1
// × 4 + 1 = 5 and (7, 6) at 7. Each pixel is packed with red in the high byte, so little-endian
// memory holds blue, green, red.
TEST(CaptureClientArea, RowsTopToBottomBlueGreenRed) {
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  const platform::WindowHandle game = desktop.OpenGameWindow("GAMEAPP", {0, 0, 40, 50}, 32, 16);
  desktop.SetPixel(5, 6, MakeColor(0x11, 0x22, 0x33));
  desktop.SetPixel(7, 6, MakeColor(0xAA, 0xBB, 0xCC));
  const auto area = CaptureClientArea(desktop, game, {4, 5, 8, 7});
  ASSERT_TRUE(area);
  EXPECT_EQ(area->width, 4);
  EXPECT_EQ(area->height, 2);
  EXPECT_EQ(area->pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, 0x112233, 0, 0xAABBCC}));
}

}  // namespace
