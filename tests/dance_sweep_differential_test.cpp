// The dance's sweep on one capture per pass reads the same arrows as the sweep that captures its
// search window for every search, over many random strips: random icons anywhere along the strip
// (across search-window edges and past the strip's ends), noise in the colours of the patterns,
// at every size class.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "automation/dance_pass.h"
#include "automation/game_window.h"
#include "automation/pattern_text.h"
#include "platform/sim/virtual_time.h"
#include "tests/dance_screen.h"
#include "tests/dance_sweep.h"
#include "tools/gamesim/canvas.h"

namespace {

using platform::MakeColor;

// The screen colours of every anchor and point of the class's table, for noise that half-matches.
std::vector<platform::Color> PatternColors(int sizeClass) {
  const auto screen = [](int c) { return MakeColor(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF); };
  std::vector<platform::Color> colors;
  for (const game::ArrowPattern& p : game::ArrowPatterns(sizeClass)) {
    colors.push_back(screen(ParsePatternColor(p.anchor)));
    const std::vector<int> numbers = ParsePatternNumbers(p.offsets);
    for (std::size_t k = 2; k < numbers.size(); k += 3) colors.push_back(screen(numbers[k]));
  }
  return colors;
}

Canvas RandomStrip(const ScreenFrame& frame, int sizeClass, std::mt19937& random) {
  const game::DanceStrip& d = game::kDanceStrips[sizeClass - 1];
  Canvas canvas(frame.clientWidth, frame.clientHeight);
  const std::vector<platform::Color> colors = PatternColors(sizeClass);
  std::uniform_int_distribution<int> dark(0, 80);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<std::size_t> anyColor(0, colors.size() - 1);
  const int noise = percent(random) / 10;  // 0 to 9 percent of the pixels in pattern colours
  for (int y = d.strip.top - 10; y < d.strip.bottom + 10; ++y) {
    for (int x = d.strip.left - 40; x < d.strip.right + 60; ++x) {
      canvas.Set(x, y,
                 percent(random) < noise ? colors[anyColor(random)]
                                         : MakeColor(dark(random), dark(random), dark(random) + 40));
    }
  }
  std::uniform_int_distribution<int> icons(0, 9);
  std::uniform_int_distribution<int> code(1, 4);
  std::uniform_int_distribution<int> column(d.strip.left - 30, d.strip.right + 40);
  std::uniform_int_distribution<int> row(d.strip.top - 10, d.strip.bottom - game::kDanceWindowBottomGap + 10);
  for (int k = icons(random); k > 0; --k) {
    DrawDanceIcon(canvas, sizeClass, {code(random), {column(random), row(random)}});
  }
  // Icons at the strip's very end and at a search window's edge.
  if (percent(random) < 50)
    DrawDanceIcon(canvas, sizeClass, {code(random), {d.strip.right + 19 - percent(random) % 4, row(random)}});
  if (percent(random) < 50)
    DrawDanceIcon(canvas, sizeClass, {code(random), {d.strip.left + d.windowWidth, row(random)}});
  return canvas;
}

TEST(DanceSweepDifferential, OneCapturePerPassReadsWhatOneCapturePerSearchReads) {
  struct Size {
    int width;
    int height;
  };
  const Size sizes[] = {{1296, 806}, {1040, 806}, {1000, 700}, {900, 700}, {640, 480}};
  const ArrowTables tables = MakeArrowTables();
  int arrowsRead = 0;
  int stripsWithArrows = 0;
  for (const Size size : sizes) {
    const ScreenFrame frame = DanceFrame(size.width, size.height);
    const int sizeClass = GameSizeClassOfWidth(size.width);
    for (unsigned seed = 1; seed <= 16; ++seed) {
      SCOPED_TRACE(testing::Message() << "class " << sizeClass << " seed " << seed);
      std::mt19937 random(seed * 7919u + static_cast<unsigned>(sizeClass));
      platform::sim::VirtualTime time;
      platform::sim::SimDesktop desktop(time);
      const platform::WindowHandle game =
          desktop.OpenGameWindow(game::kWindowClass, frame.outer, frame.clientWidth, frame.clientHeight);
      desktop.SetFramebuffer(RandomStrip(frame, sizeClass, random).Pixels());
      testing::internal::CaptureStderr();
      const std::vector<int> once =
          ReadDanceStrip(desktop, game, game::kDanceStrips[sizeClass - 1], tables.ForSizeClass(sizeClass));
      testing::internal::GetCapturedStderr();
      EXPECT_EQ(once, SweepDanceStrip(desktop, game));
      arrowsRead += static_cast<int>(once.size());
      stripsWithArrows += once.empty() ? 0 : 1;
    }
  }
  EXPECT_GT(stripsWithArrows, 40) << "most strips show arrows the sweep reads";
  EXPECT_GT(arrowsRead, 100);
}

}  // namespace
