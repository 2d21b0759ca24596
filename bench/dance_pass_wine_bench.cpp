// The dance's worst case on the real desktop: the simulated game shows a class 1 dance strip
// without icons, and the sweep runs with real captures on one capture per pass and on one
// capture per search, in the same run. Prints the median and best time of each over the runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "automation/dance_pass.h"
#include "automation/game_dpi_awareness.h"
#include "automation/game_window.h"
#include "tests/dance_sweep.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/temp_dir.h"

namespace {

constexpr int kRuns = 15;

template <typename Sweep>
void Time(const char* name, Sweep sweep) {
  std::vector<double> ms;
  std::size_t found = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    found += sweep().size();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-24s median %8.2f ms  best %8.2f ms  arrows %zu\n", name, ms[ms.size() / 2], ms.front(), found);
}

}  // namespace

int main() {
  const TempDir folder;
  const GameSimProcess sim(folder.Prefix(), "--size 1296x806 --screen dance");
  if (sim.Window() == nullptr) {
    std::fprintf(stderr, "the simulated game did not start\n");
    return 1;
  }
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  const platform::WindowHandle game = FindGameWindow(desktop);
  GameDpiAwareness awareness(desktop);
  awareness.Follow(game);
  const int sizeClass = GameSizeClass(desktop, game);
  std::printf("game window class %d\n", sizeClass);
  const ArrowTables tables = MakeArrowTables();
  Time("one capture per pass", [&] {
    return ReadDanceStrip(desktop, game, game::kDanceStrips[sizeClass - 1], tables.ForSizeClass(sizeClass));
  });
  Time("one capture per search", [&] { return SweepDanceStrip(desktop, game); });
  return 0;
}
