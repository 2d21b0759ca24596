// What the automation costs while it waits, on the real desktop under Wine:
// 1. the shipped tool with both switches on and no game, for a while (60 s): its processor time
//    as a share of one core, against the same tool with both switches off, in the same run;
// 2. 10,000 passes of the worker beside the simulated game in front (probes and device contexts
//    every pass, no pauses): the process's handle count (from the system's handle table) and its
//    GDI and USER object counts before and after (Wine's GetGuiResources always answers 0).
// Argument: the seconds of part 1.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "automation/start_boost.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tests/process_handles.h"
#include "tests/temp_dir.h"

namespace {

// The tool's processor time in the host's clock ticks (1/100 s), read by the host from the Linux
// process that runs it: Wine answers no processor times for another process. The process is the one
// started from the tool's own folder, not another tool that runs on the machine at the same time; the
// bracket keeps the pattern from matching the command that holds it.
long ToolProcessorTicks(const InstalledTool& tool) {
  const std::string folder = std::filesystem::path(tool.Folder()).parent_path().filename().string();
  std::string pattern = folder;
  pattern.insert(1, "]").insert(0, "[").append(".Tavrix.exe");
  const std::string file = "/tmp/tavrix-idle-bench-ticks";
  if (RunHostCommand("awk '{print $14+$15}' /proc/$(pgrep -n -f '" + pattern + "')/stat > " + file) != 0) return -1;
  std::string windowsPath = "Z:" + file;
  for (char& c : windowsPath) c = c == '/' ? '\\' : c;
  long ticks = -1;
  std::ifstream(windowsPath) >> ticks;
  return ticks;
}

// The tool's share of one core over that many seconds, once its start-up has settled.
double IdleShare(const char* switches, int seconds) {
  InstalledTool tool;
  tool.WriteConfig(std::string("[GeneralCfg]\r\n") + switches);
  const HWND window = tool.Start();
  if (window == nullptr) return -1;
  Sleep(3000);
  const long before = ToolProcessorTicks(tool);
  Sleep(static_cast<DWORD>(seconds) * 1000);
  const long used = ToolProcessorTicks(tool) - before;
  tool.Close(window);
  return before < 0 ? -1 : static_cast<double>(used) / (seconds * 100.0) * 100;
}

class NoPause final : public platform::Time {
 public:
  void Pause(std::uint32_t) override {}
  std::uint64_t NowMilliseconds() override { return GetTickCount64(); }
};

class NoTimers final : public platform::Timers {
 public:
  void StartTimer(unsigned, std::uint32_t) override {}
  void StopTimer(unsigned) override {}
};

int Passes(int count) {
  const TempDir folder;
  const GameSimProcess sim(folder.Prefix(), "--size 1040x806 --pos 0,60 --screen race");
  if (sim.Window() == nullptr || !WaitUntil(10000, [&] { return BringToFront(sim.Window()); })) return 1;
  NoPause time;
  auto context =
      std::make_shared<BoostContext>(platform::SystemGameDesktop(), time, std::make_shared<NoTimers>(), false);
  context->m_bAutoPrepare = 1;
  context->state.SetSwitch(true);
  GameDpiAwareness awareness(context->desktop);
  RunBoostPass(*context, awareness);  // finds the game
  RunBoostPass(*context, awareness);  // first probes: whatever the system sets up once
  const DWORD handles = HandlesOfProcess();
  const DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  const DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  const ULONGLONG start = GetTickCount64();
  for (int i = 0; i < count; ++i) RunBoostPass(*context, awareness);
  const ULONGLONG elapsed = GetTickCount64() - start;
  std::printf("%d worker passes in %llu ms: handles %lu -> %lu, GDI objects %lu -> %lu, USER objects %lu -> %lu\n",
              count, elapsed, handles, HandlesOfProcess(), gdi, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
              user, GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
  const double on = IdleShare("AutoPrepare=1\r\nRunAdd=1\r\n", seconds);
  const double off = IdleShare("AutoPrepare=0\r\nRunAdd=0\r\n", seconds);
  std::printf("idle over %d s, no game: both switches on %.3f %% of one core, both off %.3f %%\n", seconds, on, off);
  return Passes(10000);
}
