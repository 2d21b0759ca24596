// Display scaling under Wine at 144 dots per inch (150 %), with a simulated game that is DPI aware
// and one that is not. A thread in the game window's own awareness sees the window as the game
// does and finds the start marks where the game drew them, at the points the tool computes from
// that rectangle; leaving the awareness gives the thread its own view back. A per-monitor-aware
// thread sees the game that is not DPI aware 1.5 times as large while its pixels stay unscaled,
// and misses the marks. The game's awareness and the display's scaling read as a diagnostic
// reports them. Run by run_at_raised_dpi.sh in a Wine prefix of its own.
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/pixel_probe.h"
#include "platform/game_desktop.h"
#include "tests/e2e/dpi_functions.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kDpi = 144;

platform::Rect Scaled(const platform::Rect& rect, int to, int from) {
  return {rect.left * to / from, rect.top * to / from, rect.right * to / from, rect.bottom * to / from};
}

// The three white marks of the race start, probed as the start boost probes them.
bool StartMarksLit(platform::GameDesktop& desktop, platform::WindowHandle game) {
  const platform::Point client =
      EstimatedClientSize(desktop.WindowRect(game), FrameAllowanceOf(IsWindows7(desktop.SystemVersion())));
  const platform::DeviceContext dc = desktop.GetClientDC(game);
  if (dc == platform::DeviceContext::kNone) return false;
  bool lit = true;
  for (const game::Fraction& mark : game::kStartSignal) {
    const platform::Point at = StartSignalPoint(client, mark);
    lit = lit && PixelNear(desktop, dc, at.x, at.y, 255, 255, 255, game::kStartSignalTolerance);
  }
  desktop.ReleaseClientDC(game, dc);
  return lit;
}

TEST(DpiScaling, InTheGameWindowsOwnAwarenessItsRectangleAndPixelsAgree) {
  ASSERT_TRUE(Dpi().Present());
  struct Case {
    const char* dpi;
    const char* size;
    platform::Rect own;         // the outer rectangle as the game sees it
    platform::Rect perMonitor;  // as a per-monitor-aware thread sees it
    platform::Rect unaware;     // as a thread that is not DPI aware sees it
    platform::DpiAwareness awareness;
  };
  const Case cases[] = {
      {"aware",
       "1040x806",
       {0, 60, 1040, 866},
       {0, 60, 1040, 866},
       Scaled({0, 60, 1040, 866}, 96, kDpi),
       platform::DpiAwareness::kPerMonitor},
      {"unaware",
       "800x600",
       {0, 60, 800, 660},
       Scaled({0, 60, 800, 660}, kDpi, 96),
       {0, 60, 800, 660},
       platform::DpiAwareness::kUnaware},
  };
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dpi);
    const TempDir folder;
    const GameSimProcess sim(folder.Prefix(),
                             std::string("--size ") + c.size + " --pos 0,60 --screen race --dpi " + c.dpi);
    ASSERT_NE(sim.Window(), nullptr);
    ASSERT_TRUE(sim.Command("screen start")) << "painted on the shown window before the answer";
    const platform::WindowHandle game = desktop.FindWindowByClass(game::kWindowClass);
    ASSERT_NE(game, platform::WindowHandle::kNone);
    std::thread([&] {
      ASSERT_NE(Dpi().set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE), nullptr);
      HDC screen = GetDC(nullptr);
      ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), kDpi) << "the prefix raised the display's DPI";
      ReleaseDC(nullptr, screen);
      EXPECT_EQ(desktop.WindowRect(game), c.perMonitor);
      EXPECT_EQ(StartMarksLit(desktop, game), c.perMonitor == c.own);

      ASSERT_NE(Dpi().set(DPI_AWARENESS_CONTEXT_UNAWARE), nullptr);
      EXPECT_EQ(desktop.WindowRect(game), c.unaware);
      EXPECT_EQ(desktop.WindowDpiAwareness(game), c.awareness) << "as a diagnostic reports it";
      EXPECT_EQ(desktop.DisplayScalePercent(), kDpi * 100 / 96) << "also to a thread that is not DPI aware";
      const std::uintptr_t previous = desktop.EnterWindowDpiAwareness(game);
      EXPECT_EQ(desktop.WindowRect(game), c.own);
      EXPECT_TRUE(StartMarksLit(desktop, game));
      desktop.RestoreDpiAwareness(previous);
      EXPECT_EQ(desktop.WindowRect(game), c.unaware);
    }).join();
  }
}

}  // namespace
