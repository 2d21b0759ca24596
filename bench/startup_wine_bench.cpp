// The tool's start-up under Wine: from the start of the process to its first frame on the screen, for
// the shipped Tavrix.exe in a folder as a player has it (with Login.dll and tavro.DAT beside it)
// against a program that only shows a window, started alternately in the same run; the tool both as a
// player starts it again (the last start's first frame kept beside it) and as at its first start
// (nothing kept). Arguments: the rounds, and optionally another Tavrix.exe (an earlier build, say)
// timed alternately with them.
//
// "On the screen" is read from the screen's pixels, as the player sees them: a window that is
// merely visible may not have been painted yet.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/first_frame.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/ui/gallery/screen_capture.h"

namespace {

constexpr DWORD kTimeout = 30000;

using FrameCheck = bool (*)(const RECT& outer);

struct Program {
  const char* name;
  std::string path;
  std::string folder;
  FrameCheck firstFrameShown;
  std::vector<double> times;
  std::string forgotten = {};  // a file removed before each start
};

struct Search {
  DWORD process;
  bool skipSplash;
  HWND found;
};

// The process's first visible window; with `skipSplash`, not the one that shows the kept first frame.
HWND ShownWindowOf(DWORD process, bool skipSplash = false) {
  Search search{process, skipSplash, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(parameter);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s.process || !IsWindowVisible(window)) return TRUE;
        char className[32] = {};
        GetClassNameA(window, className, sizeof className);
        if (s.skipSplash && std::string(className) == "TavrixFirstFrame") return TRUE;
        s.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

int Red(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }
bool IsDarkBlue(std::uint32_t c) { return Blue(c) > 100 && Blue(c) > Red(c) + 60 && Green(c) < 120; }
bool IsOrange(std::uint32_t c) { return Red(c) > 220 && Green(c) > 60 && Green(c) < 180 && Blue(c) < 80; }

// How many pixels of a part of the window (window coordinates) are exactly the colour.
int CountOf(const RECT& outer, RECT part, std::uint32_t color) {
  OffsetRect(&part, outer.left, outer.top);
  const ScreenPicture picture = CaptureScreen(part);
  return static_cast<int>(std::count_if(picture.pixels.begin(), picture.pixels.end(),
                                        [&](std::uint32_t p) { return (p & 0xFFFFFF) == color; }));
}

std::uint32_t PixelAt(const RECT& outer, int x, int y) {
  return CaptureScreen(RECT{outer.left + x, outer.top + y, outer.left + x + 1, outer.top + y + 1}).pixels[0] & 0xFFFFFF;
}

// The tool's frame as its first frame shows it: the header band, the white caption on it, the orange
// start button, the checked start boost switch and the white feedback link in the footer.
bool ToolFrameShown(const RECT& outer) {
  return IsDarkBlue(PixelAt(outer, 380, 20)) && IsOrange(PixelAt(outer, 130, 440)) &&
         IsOrange(PixelAt(outer, 325, 449)) && CountOf(outer, RECT{34, 9, 334, 23}, 0xFFFFFF) > 20 &&
         CountOf(outer, RECT{664, 449, 716, 462}, 0xFFFFFF) > 20;
}

// The yardstick's client area filled with the window colour (a block, so that no pattern of the
// screen's background passes for it).
bool MinimalFrameShown(const RECT& outer) {
  const int x = (outer.right - outer.left) / 2;
  const int y = (outer.bottom - outer.top) / 2;
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const std::uint32_t color =
      static_cast<std::uint32_t>(GetRValue(window)) << 16 | GetGValue(window) << 8 | GetBValue(window);
  return CountOf(outer, RECT{x, y, x + 8, y + 8}, color) == 64;
}

// Milliseconds from the start of the program to its first frame on the screen; it is closed
// afterwards. Negative when it does not show within the timeout.
double TimeToFirstFrame(const Program& program) {
  LARGE_INTEGER frequency, start, shown;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  if (!program.forgotten.empty()) DeleteFileA(program.forgotten.c_str());
  StartedProcess process(program.path, program.folder);
  if (!process.Started()) return -1;
  // Looked at every 2 ms: a coarser step would round both programs' times up to it.
  HWND window = nullptr;
  for (;;) {
    QueryPerformanceCounter(&shown);
    if (window == nullptr) window = ShownWindowOf(process.Id());
    RECT outer{};
    if (window != nullptr && GetWindowRect(window, &outer) && program.firstFrameShown(outer)) break;
    if ((shown.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart > kTimeout) return -1;
    Sleep(2);
  }
  // Closed by its own window, which comes after the kept first frame.
  HWND own = nullptr;
  for (DWORD waited = 0; (own = ShownWindowOf(process.Id(), true)) == nullptr && waited < kTimeout; waited += 10) {
    Sleep(10);
  }
  PostMessageA(own, WM_CLOSE, 0, 0);
  DWORD exitCode = 0;
  process.WaitForExit(kTimeout, exitCode);
  Sleep(500);  // Wine's server settles before the next start
  return static_cast<double>(shown.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A folder as a player has it: the tool, its companions and its data file.
void Furnish(const InstalledTool& tool, const std::string& bin) {
  for (const char* file : {"Login.dll", "tavroUpdateTool.exe"}) {
    CopyFileA((bin + file).c_str(), tool.File(file).c_str(), FALSE);
  }
  CopyFileA(TAVRIX_DATA_FILE, tool.File("tavro.DAT").c_str(), FALSE);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  const std::string bin = BuildBinDirectory();
  InstalledTool tool;
  InstalledTool firstStart;
  InstalledTool other;
  Furnish(tool, bin);
  Furnish(firstStart, bin);
  std::vector<Program> programs = {{"minimal window", bin + "minimal_window.exe", bin, MinimalFrameShown, {}},
                                   {"Tavrix.exe", tool.File("Tavrix.exe"), tool.Folder(), ToolFrameShown, {}},
                                   {"nothing kept",
                                    firstStart.File("Tavrix.exe"),
                                    firstStart.Folder(),
                                    ToolFrameShown,
                                    {},
                                    firstStart.File(kFirstFrameFile)}};
  if (argc > 2) {
    Furnish(other, bin);
    CopyFileA(argv[2], other.File("Tavrix.exe").c_str(), FALSE);
    programs.push_back({"other Tavrix.exe", other.File("Tavrix.exe"), other.Folder(), ToolFrameShown, {}});
  }
  for (const Program& program : programs) TimeToFirstFrame(program);  // warms Wine's caches, keeps a frame
  for (int i = 0; i < rounds; ++i) {
    for (Program& program : programs) {
      program.times.push_back(TimeToFirstFrame(program));
      if (program.times.back() < 0) {
        std::printf("%s showed no first frame within %lu ms\n", program.name, kTimeout);
        return 1;
      }
    }
  }
  const double yardstick = Median(programs[0].times);
  std::printf("start to first frame on the screen, median of %d rounds (best):\n", rounds);
  for (const Program& program : programs) {
    std::printf("  %-16s %5.0f ms (%4.0f ms), ratio %.2f\n", program.name, Median(program.times),
                *std::min_element(program.times.begin(), program.times.end()), Median(program.times) / yardstick);
  }
  return 0;
}
