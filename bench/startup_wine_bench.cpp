// The tool's start-up under Wine: from the start of the process to its window shown, for the shipped
// Tavrix.exe in a folder as a player has it (with Login.dll and tavro.DAT beside it) against a
// program that only shows a window, started alternately in the same run. Argument: the rounds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"

namespace {

constexpr DWORD kTimeout = 30000;

struct Search {
  DWORD process;
  HWND found;
};

HWND ShownWindowOf(DWORD process) {
  Search search{process, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s.process || !IsWindowVisible(window)) return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Milliseconds from the start of the program to its first shown window; it is closed afterwards.
double TimeToWindow(const std::string& program, const std::string& folder) {
  LARGE_INTEGER frequency, start, shown;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  StartedProcess process(program, folder);
  if (!process.Started()) return -1;
  // Looked for every 2 ms: a coarser step would round both programs' times up to it.
  HWND window = nullptr;
  for (;;) {
    QueryPerformanceCounter(&shown);
    if ((window = ShownWindowOf(process.Id())) != nullptr) break;
    if ((shown.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart > kTimeout) return -1;
    Sleep(2);
  }
  PostMessageA(window, WM_CLOSE, 0, 0);
  DWORD exitCode = 0;
  process.WaitForExit(kTimeout, exitCode);
  Sleep(500);  // Wine's server settles before the next start
  return static_cast<double>(shown.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  InstalledTool tool;
  const std::string bin = BuildBinDirectory();
  for (const char* file : {"Login.dll", "tavroUpdateTool.exe"}) {
    CopyFileA((bin + file).c_str(), tool.File(file).c_str(), FALSE);
  }
  CopyFileA(TAVRIX_DATA_FILE, tool.File("tavro.DAT").c_str(), FALSE);
  const std::string minimal = bin + "minimal_window.exe";
  std::vector<double> toolTimes;
  std::vector<double> minimalTimes;
  TimeToWindow(minimal, bin);  // the first start of any program warms Wine's caches
  for (int i = 0; i < rounds; ++i) {
    minimalTimes.push_back(TimeToWindow(minimal, bin));
    toolTimes.push_back(TimeToWindow(tool.File("Tavrix.exe"), tool.Folder()));
    if (minimalTimes.back() < 0 || toolTimes.back() < 0) {
      std::printf("a window did not show within %lu ms\n", kTimeout);
      return 1;
    }
  }
  const double toolMedian = Median(toolTimes);
  const double minimalMedian = Median(minimalTimes);
  std::printf("start to window shown, median of %d: Tavrix.exe %.0f ms, minimal window %.0f ms, ratio %.2f\n", rounds,
              toolMedian, minimalMedian, toolMedian / minimalMedian);
  std::printf("best: Tavrix.exe %.0f ms, minimal window %.0f ms\n",
              *std::min_element(toolTimes.begin(), toolTimes.end()),
              *std::min_element(minimalTimes.begin(), minimalTimes.end()));
  return 0;
}
