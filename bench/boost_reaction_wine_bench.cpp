// The start boost's reaction on the real desktop: the shipped tool beside the simulated game, the
// race start shown again and again. Per start, the time from the game showing the start marks to
// its receiving the injected up-arrow key-down, both read on the game's own clock. Prints the
// median, the 95th percentile and the worst. Argument: the number of starts (50).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"

namespace {

constexpr DWORD kTimeout = 6000;

bool IsInjectedUp(const LogRecord& r, const char* dir) {
  return r.event == "key" && r.Field("vk") == "38" && r.Field("dir") == dir && r.Field("src") == "injected";
}

// One boost: the reaction in milliseconds, or -1 when none came. Waits for its end and re-arms it.
long OneStart(const GameSimProcess& sim) {
  const std::size_t from = sim.Records().size();
  LogRecord shown;
  LogRecord pressed;
  if (!sim.Command("screen start") ||
      !sim.WaitForRecord(
          from, [](const LogRecord& r) { return r.event == "screen"; }, kTimeout, &shown) ||
      !sim.WaitForRecord(
          from, [](const LogRecord& r) { return IsInjectedUp(r, "down"); }, kTimeout, &pressed)) {
    return -1;
  }
  sim.Command("screen race");
  const std::size_t boosting = sim.Records().size();
  if (!sim.WaitForRecord(
          boosting, [](const LogRecord& r) { return IsInjectedUp(r, "up"); }, kTimeout))
    return -1;
  sim.Command("screen rearm");
  Sleep(450);
  sim.Command("screen race");
  return static_cast<long>(pressed.time - shown.time);
}

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::atoi(argv[1]) : 50;
  InstalledTool tool;
  tool.WriteConfig("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=1\r\n");
  const GameSimProcess sim(tool.Folder(), "--size 1040x806 --pos 0,60 --screen race");
  const HWND window = sim.Window() != nullptr ? tool.Start() : nullptr;
  if (window == nullptr) {
    std::fprintf(stderr, "the simulated game or the tool did not start\n");
    return 1;
  }
  // Off the screen: without a compositor a covered window's pixels cannot be read.
  SetWindowPos(window, nullptr, 1400, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (!WaitUntil(10000, [&] { return sim.Command("front") && BringToFront(sim.Window()); })) {
    std::fprintf(stderr, "the game did not come to the front\n");
    return 1;
  }
  std::vector<long> reactions;
  for (int i = 0; i < starts; ++i) {
    const long reaction = OneStart(sim);
    if (reaction < 0) {
      std::fprintf(stderr, "start %d: no boost\n", i + 1);
      return 1;
    }
    reactions.push_back(reaction);
  }
  tool.Close(window);
  std::sort(reactions.begin(), reactions.end());
  const auto at = [&](double fraction) {
    return reactions[std::min(reactions.size() - 1, static_cast<std::size_t>(fraction * reactions.size()))];
  };
  std::printf("boost reaction over %d starts: median %ld ms, 95th percentile %ld ms, worst %ld ms, best %ld ms\n",
              starts, at(0.5), at(0.95), reactions.back(), reactions.front());
  return 0;
}
