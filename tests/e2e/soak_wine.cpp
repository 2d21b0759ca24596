// A soak run of the shipped tool with automatic ready, start boost and dance on, beside the
// simulated game that cycles room, race start, race, re-arm mark and dance for the given minutes
// (fractions allowed; 30 by default). At the end the game's log is counted against the screens
// shown, and the tool's handles, windows and memory after the first cycle are set against the
// end. Exits non-zero when a feature missed a screen or a count grew beyond its tolerance.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/game_facts.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_resources.h"
#include "tests/e2e/sim_log_tail.h"
#include "tests/e2e/soak_tally.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tools/gamesim/dance_icons.h"
#include "tools/gamesim/window_frame.h"

namespace {

constexpr DWORD kFeatureTimeout = 8000;
constexpr DWORD kProgressPeriod = 5 * 60 * 1000;
// Growth allowed from the first cycle to the end. Handles: a worker thread or timer that happens
// to be alive at one reading and not at the other moves the count by a few, a leak of one per
// cycle passes ten within minutes. Windows: none come and go in the cycle. Private memory: heaps
// settle after the first cycle; ten per cent is far above their noise and far below a leak of a
// bitmap or a buffer per cycle over a long run.
constexpr DWORD kHandleTolerance = 10;
constexpr DWORD kWindowTolerance = 2;
constexpr double kMemoryTolerance = 0.10;

constexpr char kConfig[] =
    "[GeneralCfg]\r\nAutoPrepare=1\r\nRunAdd=1\r\n[DanceCfg]\r\nDanceCheck=1\r\nDanceKeyValue=114\r\nDanceKeyMode="
    "0\r\n";

bool IsInjectedUp(const LogRecord& r, const char* dir) {
  return r.event == "key" && r.Field("vk") == std::to_string(game::kVkUp) && r.Field("dir") == dir &&
         r.Field("src") == "injected";
}

bool IsInjectedDown(const LogRecord& r) {
  return r.event == "key" && r.Field("dir") == "down" && r.Field("src") == "injected";
}

// The dance strip of a cycle: four to ten arrows in an order that changes from cycle to cycle.
std::vector<int> StripOfCycle(int cycle) {
  unsigned state = 2654435761u * static_cast<unsigned>(cycle + 1);
  std::vector<int> arrows(4 + static_cast<std::size_t>(cycle % 7));
  for (int& arrow : arrows) {
    state = state * 1103515245u + 12345u;
    arrow = 1 + static_cast<int>(state >> 16 & 3);
  }
  return arrows;
}

std::string StripText(const std::vector<int>& arrows) {
  std::string text;
  for (const int arrow : arrows) text += "UDLR"[arrow - 1];
  return text;
}

class Soak {
 public:
  bool Start() {
    tool_.WriteConfig(kConfig);
    sim_ = std::make_unique<GameSimProcess>(tool_.Folder(), "--size 1040x806 --pos 0,60 --screen race");
    if (sim_->Window() == nullptr) return Fail("the simulated game did not start");
    window_ = tool_.Start();
    if (window_ == nullptr) return Fail("the tool did not start");
    // Off the screen: without a compositor a covered window's pixels cannot be read.
    SetWindowPos(window_, nullptr, 1400, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    log_ = std::make_unique<SimLogTail>(tool_.Folder() + "gamesim.log");
    return GameToFront() || Fail("the game did not come to the front");
  }

  // Room, start, race, re-arm, race, dance. Waits for each feature within its time-out and goes
  // on either way: the log tells at the end what was missed.
  void Cycle(int cycle) {
    Show("screen room");
    Wait([](const LogRecord& r) { return r.event == "ready"; }, "ready", cycle);
    if (GetForegroundWindow() != sim_->Window()) GameToFront();
    Show("screen start");
    Wait([](const LogRecord& r) { return IsInjectedUp(r, "down"); }, "boost", cycle);
    Show("screen race");
    Wait([](const LogRecord& r) { return IsInjectedUp(r, "up"); }, "boost end", cycle);
    Show("screen rearm");
    Sleep(450);
    Show("screen race");
    Dance(cycle);
  }

  ProcessResources Resources() const { return ResourcesOf(tool_.Process().Id(), tool_.File("Tavrix.exe")); }
  bool ToolRuns() const { return !tool_.WaitForExit(0).has_value(); }
  int Refronts() const { return refronts_; }
  const std::vector<std::vector<unsigned>>& Strips() const { return strips_; }
  const std::vector<LogRecord>& Records() { return log_->Records(); }

  std::optional<DWORD> Close() {
    const std::optional<DWORD> exitCode = tool_.Close(window_);
    window_ = nullptr;
    return exitCode;
  }

 private:
  static bool Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    return false;
  }

  bool GameToFront() {
    ++refronts_;
    return WaitUntil(10000, [this] { return sim_->Command("front") && BringToFront(sim_->Window()); });
  }

  void Show(const std::string& command) {
    mark_ = log_->Records().size();
    if (!sim_->Command(command)) std::fprintf(stderr, "the game refused \"%s\"\n", command.c_str());
  }

  void Wait(const std::function<bool(const LogRecord&)>& condition, const char* what, int cycle) {
    if (!log_->WaitFor(mark_, condition, kFeatureTimeout)) std::fprintf(stderr, "cycle %d: no %s\n", cycle + 1, what);
  }

  // The strip shown, then F3 as the player types it; the arrows it asks for are kept for the count.
  void Dance(int cycle) {
    const std::vector<int> arrows = StripOfCycle(cycle);
    std::vector<unsigned> keys;
    for (const DanceIcon& icon : LayOutDanceIcons(FrameOfWindow(sim_->Window()), arrows)) {
      keys.push_back(game::kArrowKeys[icon.code]);
    }
    strips_.push_back(keys);
    if (GetForegroundWindow() != sim_->Window()) GameToFront();
    Show("screen dance " + StripText(arrows));
    if (!TypeAsUser("F3")) std::fprintf(stderr, "cycle %d: F3 not typed\n", cycle + 1);
    const ULONGLONG deadline = GetTickCount64() + kFeatureTimeout;
    while (log_->Count(mark_, IsInjectedDown) < keys.size() && GetTickCount64() < deadline) Sleep(20);
    Sleep(300);  // and nothing more follows
  }

  InstalledTool tool_;
  std::unique_ptr<GameSimProcess> sim_;
  std::unique_ptr<SimLogTail> log_;
  HWND window_ = nullptr;
  std::size_t mark_ = 0;
  int refronts_ = -1;  // the first bringing to the front is no re-front
  std::vector<std::vector<unsigned>> strips_;
};

bool PrintTally(const SoakTally& t, int refronts) {
  std::printf("ready %d/%d, boost %d/%d, dance %d/%d (boost held %llu to %llu ms; game re-fronted %d times)\n",
              t.readies, t.rooms, t.boosts, t.starts, t.dancesTyped, t.dances,
              static_cast<unsigned long long>(t.shortestHold), static_cast<unsigned long long>(t.longestHold),
              refronts);
  for (const std::string& miss : t.misses) std::printf("  missed: %s\n", miss.c_str());
  return t.misses.empty() && t.rooms > 0 && t.readies == t.rooms && t.boosts == t.starts && t.dancesTyped == t.dances;
}

// The growth from `first` to `last` within the tolerances; what cannot be measured is said so.
bool PrintGrowth(const ProcessResources& first, const ProcessResources& last) {
  std::printf("after the first cycle: %s\nat the end:            %s\n", DescribeResources(first).c_str(),
              DescribeResources(last).c_str());
  bool flat = true;
  if (first.gdiObjects == 0 && last.gdiObjects == 0 && first.userObjects == 0 && last.userObjects == 0) {
    std::printf("GDI and USER objects: GetGuiResources answers 0 under Wine, not measured; windows counted instead\n");
  }
  if (first.handles == 0) std::printf("handles: the handle table answered nothing, not measured\n");
  if (last.handles > first.handles + kHandleTolerance) {
    std::printf("handles grew by %lu (tolerance %lu)\n", last.handles - first.handles, kHandleTolerance);
    flat = false;
  }
  if (last.windows > first.windows + kWindowTolerance) {
    std::printf("windows grew by %lu (tolerance %lu)\n", last.windows - first.windows, kWindowTolerance);
    flat = false;
  }
  if (first.privateBytes == 0) std::printf("private memory: not answered by Wine nor the host, not measured\n");
  if (static_cast<double>(last.privateBytes) > static_cast<double>(first.privateBytes) * (1 + kMemoryTolerance)) {
    std::printf("private memory grew by more than %.0f %%\n", kMemoryTolerance * 100);
    flat = false;
  }
  return flat;
}

}  // namespace

int main(int argc, char** argv) {
  const double minutes = argc > 1 ? std::atof(argv[1]) : 30;
  Soak soak;
  if (!soak.Start()) return 1;
  const ULONGLONG begin = GetTickCount64();
  const auto elapsed = [begin] { return GetTickCount64() - begin; };
  soak.Cycle(0);
  const ProcessResources first = soak.Resources();
  int cycles = 1;
  ULONGLONG nextProgress = kProgressPeriod;
  while (static_cast<double>(elapsed()) < minutes * 60000 && soak.ToolRuns()) {
    soak.Cycle(cycles++);
    if (elapsed() < nextProgress) continue;
    nextProgress += kProgressPeriod;
    std::printf("%.1f min, %d cycles: %s\n", static_cast<double>(elapsed()) / 60000, cycles,
                DescribeResources(soak.Resources()).c_str());
    std::fflush(stdout);
  }
  const bool running = soak.ToolRuns();
  const ProcessResources last = soak.Resources();
  std::printf("soak of %.1f min, %d cycles\n", static_cast<double>(elapsed()) / 60000, cycles);
  const bool flat = running && PrintGrowth(first, last);
  const bool complete = PrintTally(TallySoak(soak.Records(), soak.Strips()), soak.Refronts());
  if (!running) std::printf("the tool ended during the run\n");
  const std::optional<DWORD> exitCode = soak.Close();
  if (running && exitCode != 0u) std::printf("the tool did not close cleanly\n");
  return complete && flat && running && exitCode == 0u ? 0 : 1;
}
