// Display scaling under Wine at 144 dots per inch (150 %): a thread that is not DPI aware sees the
// simulated game's window scaled down, a thread inside the desktop adapter's per-monitor
// awareness sees its real size, and leaving it brings the scaled view back. Run by
// run_at_raised_dpi.sh in a Wine prefix of its own.
#include <windows.h>
#include <gtest/gtest.h>

#include <thread>

#include "automation/game_facts.h"
#include "platform/game_desktop.h"
#include "tests/e2e/dpi_functions.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kDpi = 144;
constexpr platform::Rect kOuter{0, 0, 1040, 806};

platform::Rect Scaled(const platform::Rect& rect) {
  return {rect.left * 96 / kDpi, rect.top * 96 / kDpi, rect.right * 96 / kDpi, rect.bottom * 96 / kDpi};
}

TEST(DpiScaling, OnlyTheAwareThreadSeesTheGameWindowsRealRectangle) {
  ASSERT_TRUE(Dpi().Present());
  const TempDir folder;
  const GameSimProcess sim(folder.Prefix(), "--size 1040x806 --pos 0,0");
  ASSERT_NE(sim.Window(), nullptr);
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  std::thread([&] {
    ASSERT_NE(Dpi().set(DPI_AWARENESS_CONTEXT_UNAWARE), nullptr);
    const platform::WindowHandle game = desktop.FindWindowByClass(game::kWindowClass);
    ASSERT_NE(game, platform::WindowHandle::kNone);
    EXPECT_EQ(desktop.WindowRect(game), Scaled(kOuter));

    const std::uintptr_t previous = desktop.EnterPerMonitorDpiAwareness();
    HDC screen = GetDC(nullptr);
    ASSERT_EQ(GetDeviceCaps(screen, LOGPIXELSX), kDpi) << "the prefix raised the display's DPI";
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(desktop.WindowRect(game), kOuter);

    desktop.RestoreDpiAwareness(previous);
    EXPECT_EQ(desktop.WindowRect(game), Scaled(kOuter));
  }).join();
}

}  // namespace
