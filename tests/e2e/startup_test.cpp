// Start-up of the real Tavrix.exe under Wine: first start, second start, quiet ends.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/first_frame.h"
#include "companions/tvocomm/tvocomm.h"
#include "tavrix_version.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/tool_windows.h"
#include "tests/temp_dir.h"

namespace {

// Bounds each wait for a started instance to publish and show its window; the trace probe's
// capture uses it too.
constexpr DWORD kStartTimeout = 30000;
constexpr DWORD kExitTimeout = 10000;

// What a start showed of the last start's first frame before its own window: the window that
// shows it, where, whether it ever was the foreground window, and whether it was gone once the
// start's own window was there.
struct SplashWatch {
  // The first splash window seen; later sightings are ignored.
  HWND window = nullptr;
  bool seen = false;
  // Its screen rectangle at the moment it was first seen.
  RECT place{};
  // Set if it was the foreground window at any poll after being seen.
  bool tookTheFocus = false;
  // Read once, when the instance's own window has become visible.
  bool goneAfterwards = false;
};

// Null when the file cannot be read; otherwise its bytes go to DecodeFirstFrame as a byte vector,
// so tests poll this until the tool has written a frame.
std::optional<FirstFrame> KeptFrame(const std::string& file) {
  const std::optional<std::string> bytes = ReadBytes(file);
  if (!bytes) return std::nullopt;
  return DecodeFirstFrame(std::vector<std::uint8_t>(bytes->begin(), bytes->end()));
}

// Channels of a 0xRRGGBB pixel, e.g. 0x1E3C8C gives red 0x1E, green 0x3C, blue 0x8C.
int Red(std::uint32_t c) { return static_cast<int>(c >> 16 & 0xFF); }
int Green(std::uint32_t c) { return static_cast<int>(c >> 8 & 0xFF); }
int Blue(std::uint32_t c) { return static_cast<int>(c & 0xFF); }

// The main window's frame: the dark blue header with the white caption, the orange start button.
bool LooksLikeTheMainWindow(const FirstFrame& frame) {
  const int width = frame.window.Width();
  // Pixels are row-major, so (380, 20) in a 738-wide frame is index 20·738 + 380 = 15140; the
  // frame must be at least 381 wide and 441 high for these reads.
  const auto at = [&](int x, int y) { return frame.pixels[static_cast<std::size_t>(y) * width + x]; };
  const std::uint32_t header = at(380, 20), start = at(130, 440);
  int white = 0;
  // Counts pure white pixels in the caption band, 14 rows by 300 columns; more than 20 is taken as
  // caption text being there.
  for (int y = 9; y < 23; ++y) {
    for (int x = 34; x < 334; ++x) white += at(x, y) == 0xFFFFFF ? 1 : 0;
  }
  // The header must be clearly blue (blue over 100 and over red by more than 60, green under 120)
  // and the start button orange (red over 220, green between 61 and 179, blue under 80).
  return Blue(header) > 100 && Blue(header) > Red(header) + 60 && Green(header) < 120 && Red(start) > 220 &&
         Green(start) > 60 && Green(start) < 180 && Blue(start) < 80 && white > 20;
}

// Puts a folder in front of the search path of the programs this test starts.
class PrependedPath {
 public:
  explicit PrependedPath(const std::string& folder) {
    // 32767 characters is the largest value an environment variable can hold; a missing PATH makes
    // the call return 0.
    char saved[32767] = {};
    hadPath_ = GetEnvironmentVariableA("PATH", saved, sizeof saved) != 0;
    saved_ = saved;
    // Processes started afterwards inherit this environment, so they search `folder` first.
    SetEnvironmentVariableA("PATH", (folder + ";" + saved_).c_str());
  }
  // Puts the old value back, or removes PATH (a null value deletes it) when there was none.
  ~PrependedPath() { SetEnvironmentVariableA("PATH", hadPath_ ? saved_.c_str() : nullptr); }
  PrependedPath(const PrependedPath&) = delete;
  PrependedPath& operator=(const PrependedPath&) = delete;

 private:
  bool hadPath_ = false;
  std::string saved_;
};

// A fresh installation folder holding the tool and, unless told otherwise, its companion library.
class StartupTest : public testing::Test {
 protected:
  void Install(const char* companion = "tvocomm.dll") {
    const std::string bin = BuildBinDirectory();
    ASSERT_TRUE(CopyFileA((bin + "Tavrix.exe").c_str(), Exe().c_str(), FALSE));
    if (companion != nullptr) {
      ASSERT_TRUE(CopyFileA((bin + companion).c_str(), dir_.File("tvocomm.dll").c_str(), FALSE));
    }
  }
  std::string Exe() const { return dir_.File("Tavrix.exe"); }
  std::string Folder() const { return dir_.Prefix(); }

  // Starts the first instance and waits until its window is published and shown, which
  // happens when its initialisation has finished.
  HWND StartFirst(StartedProcess& process) {
    HWND window = nullptr;
    EXPECT_TRUE(process.Started());
    // If this wait fails, window stays null, IsWindowVisible(null) is false and the next wait runs
    // out as well, so callers get null and stop at their ASSERT_NE.
    EXPECT_TRUE(WaitUntil(kStartTimeout, [&] { return (window = PublishedInstanceWindow()) != nullptr; }));
    EXPECT_TRUE(WaitUntil(kStartTimeout, [&] { return IsWindowVisible(window) != FALSE; }));
    return window;
  }

  // Starts the first instance as StartFirst does, watching from the process's start for the
  // window that shows the last start's first frame.
  HWND StartWatchingTheSplash(StartedProcess& process, SplashWatch& watch) {
    EXPECT_TRUE(process.Started());
    // Looked at every millisecond: the kept frame is on the screen for a tenth of a second or so.
    const ULONGLONG deadline = GetTickCount64() + kStartTimeout;
    HWND window = nullptr;
    // Polled every millisecond until the instance's window is both published and visible.
    while ((window = PublishedInstanceWindow()) == nullptr || !IsWindowVisible(window)) {
      if (HWND splash = ShownWindowOfClass(process.Id(), "TavrixFirstFrame"); splash != nullptr && !watch.seen) {
        // The whole watch is reset at the first sighting, so nothing from an earlier start
        // survives in it.
        watch = {splash, true, {}, false, false};
        GetWindowRect(splash, &watch.place);
      }
      if (watch.seen && GetForegroundWindow() == watch.window) watch.tookTheFocus = true;
      if (GetTickCount64() > deadline) {
        ADD_FAILURE() << "the tool's window did not show";
        return nullptr;
      }
      Sleep(1);
    }
    // When no splash was ever seen, watch.window is null and IsWindow fails, so this reads true.
    watch.goneAfterwards = !IsWindow(watch.window) || !IsWindowVisible(watch.window);
    return window;
  }

  static void CloseAndExpectExit(HWND window, const StartedProcess& process) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    // Starts at 1 so that a failed wait never passes for a clean exit with 0.
    DWORD exitCode = 1;
    EXPECT_TRUE(process.WaitForExit(kExitTimeout, exitCode));
    EXPECT_EQ(exitCode, 0u);
  }

  TempDir dir_;
};

TEST_F(StartupTest, FirstStartWritesVersionAndDefaults) {
  Install();
  StartedProcess tool(Exe(), Folder());
  HWND window = StartFirst(tool);
  ASSERT_NE(window, nullptr);

  // The first start writes the build number to ver.ini and the default switches to Config.ini.
  EXPECT_EQ(ReadBytes(dir_.File("ver.ini")), std::string("[u]\r\nv=") + kBuildNumberText + "\r\n");
  EXPECT_EQ(ReadBytes(dir_.File("Config.ini")), "[GeneralCfg]\r\nVerySuperMode=1\r\nRunAdd=1\r\nAutoPrepare=1\r\n");
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  EXPECT_STREQ(title, "QQ飞车Tavrix");
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_EQ(outer.right - outer.left, 738);
  EXPECT_EQ(outer.bottom - outer.top, 488);

  CloseAndExpectExit(window, tool);
}

TEST_F(StartupTest, TheNextStartShowsThisStartsFirstFrameAtOnce) {
  Install();
  // The first start finds nothing kept, keeps its own frame, and the frame must match the window's
  // place, the version, the switches from the defaults and the main window's look.
  const std::string kept = dir_.File(kFirstFrameFile);
  {
    StartedProcess tool(Exe(), Folder());
    SplashWatch watch;
    HWND window = StartWatchingTheSplash(tool, watch);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(watch.seen) << "nothing is kept before the first start";
    ASSERT_TRUE(WaitUntil(10000, [&] { return KeptFrame(kept).has_value(); }));
    const FirstFrame frame = *KeptFrame(kept);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(frame.window, (platform::Rect{outer.left, outer.top, outer.right, outer.bottom}));
    EXPECT_EQ(frame.setting.version, kVersionText);
    EXPECT_EQ(frame.setting.switches, "ready=1,boost=1,speed=1");
    EXPECT_TRUE(LooksLikeTheMainWindow(frame));
    CloseAndExpectExit(window, tool);
  }
  // Read after the first instance has closed, to show that the second start leaves the file
  // unchanged.
  const std::optional<std::string> keptBytes = ReadBytes(kept);

  StartedProcess tool(Exe(), Folder());
  SplashWatch watch;
  HWND window = StartWatchingTheSplash(tool, watch);
  ASSERT_NE(window, nullptr);
  // At the second start the kept frame shows where the window will come, takes no focus and is
  // gone once the window shows.
  EXPECT_TRUE(watch.seen);
  EXPECT_TRUE(watch.goneAfterwards) << "the kept frame goes once the window's own is there";
  RECT outer{};
  GetWindowRect(window, &outer);
  EXPECT_TRUE(EqualRect(&outer, &watch.place)) << "shown where the window comes";
  EXPECT_FALSE(watch.tookTheFocus);
  // The active window of its own thread: another test's program may take the foreground meanwhile.
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  EXPECT_TRUE(WaitUntil(5000, [&] {
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &thread) && thread.hwndActive == window;
  })) << "the window is active";
  CloseAndExpectExit(window, tool);
  EXPECT_EQ(ReadBytes(kept), keptBytes) << "the same frame is not written again";
}

TEST_F(StartupTest, AKeptFrameThatDoesNotSuitIsNotShownAndIsReplaced) {
  Install();
  const std::string kept = dir_.File(kFirstFrameFile);
  {
    StartedProcess tool(Exe(), Folder());
    HWND window = StartFirst(tool);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(WaitUntil(10000, [&] { return KeptFrame(kept).has_value(); }));
    CloseAndExpectExit(window, tool);
  }
  // Both files are taken from a real first start so that each case below changes exactly one
  // thing.
  const std::string good = *ReadBytes(kept);
  const std::string config = *ReadBytes(dir_.File("Config.ini"));
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string bytes = good;
    // `from` must occur in the kept bytes; each case edits a fresh copy of the good bytes.
    bytes.replace(bytes.find(from), from.size(), to);
    return bytes;
  };
  const FirstFrameSetting setting = KeptFrame(kept)->setting;
  struct Case {
    const char* name;
    std::string keptBytes;
    std::string configBytes;
    std::string switches;
  };
  // Each case rewrites both files, so the frame a previous case had put back does not carry over.
  const Case cases[] = {
      {"damaged", good.substr(0, good.size() / 2), config, setting.switches},
      {"another version's", replaced("version=", "version=0.0.0.1-"), config, setting.switches},
      {"another DPI's", replaced("dpi=", "dpi=2"), config, setting.switches},
      {"the switches changed since", good, "[GeneralCfg]\r\nVerySuperMode=1\r\nRunAdd=0\r\nAutoPrepare=1\r\n",
       "ready=1,boost=0,speed=1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(kept, c.keptBytes);
    WriteBytes(dir_.File("Config.ini"), c.configBytes);
    StartedProcess tool(Exe(), Folder());
    SplashWatch watch;
    HWND window = StartWatchingTheSplash(tool, watch);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(watch.seen);
    EXPECT_TRUE(WaitUntil(10000, [&] {
      const std::optional<FirstFrame> now = KeptFrame(kept);
      FirstFrameSetting expected = setting;
      expected.switches = c.switches;
      return now && now->setting == expected && LooksLikeTheMainWindow(*now);
    })) << "replaced by this start's frame";
    CloseAndExpectExit(window, tool);
  }
}

TEST_F(StartupTest, SecondStartBringsTheFirstWindowBack) {
  Install();
  StartedProcess first(Exe(), Folder());
  HWND window = StartFirst(first);
  ASSERT_NE(window, nullptr);
  // Deleted so that its absence afterwards proves that the second starts wrote nothing.
  DeleteFileA(dir_.File("ver.ini").c_str());

  struct Case {
    const char* name;
    int show;
  };
  // For every state of the first window, a second start ends with 0 and the first window comes
  // back visible and not minimised.
  for (const Case c : {Case{"shown", SW_SHOW}, Case{"hidden", SW_HIDE}, Case{"minimised", SW_MINIMIZE}}) {
    SCOPED_TRACE(c.name);
    ShowWindow(window, c.show);
    StartedProcess second(Exe(), Folder());
    DWORD exitCode = 1;
    EXPECT_TRUE(second.WaitForExit(kExitTimeout, exitCode));
    EXPECT_EQ(exitCode, 0u);
    EXPECT_TRUE(WaitUntil(5000, [&] { return IsWindowVisible(window) && !IsIconic(window); }));
  }
  EXPECT_FALSE(ReadBytes(dir_.File("ver.ini")).has_value()) << "a second start touches no file";

  CloseAndExpectExit(window, first);
}

TEST_F(StartupTest, WithoutTheCompanionsConsentTheToolEndsQuietly) {
  struct Case {
    const char* name;
    const char* companion;
  };
  const Case cases[] = {
      {"companion library missing", nullptr},
      {"companion refuses", "companion_refuses.dll"},
      {"companion without IsRun", "companion_without_export.dll"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case's companion is removed first, because Install(nullptr) copies nothing over
    // it.
    DeleteFileA(dir_.File("tvocomm.dll").c_str());
    Install(c.companion);
    StartedProcess tool(Exe(), Folder());
    DWORD exitCode = 1;
    EXPECT_TRUE(tool.WaitForExit(kExitTimeout, exitCode));
    EXPECT_EQ(exitCode, 0u);
    // A refused start writes neither of the files a first start writes.
    EXPECT_FALSE(ReadBytes(dir_.File("ver.ini")).has_value());
    EXPECT_FALSE(ReadBytes(dir_.File("Config.ini")).has_value());
  }
}

// Only the companion beside the executable counts: one that would allow the run, in the working
// folder or on the search path, is not loaded.
TEST_F(StartupTest, CompanionOutsideTheToolsFolderIsNotLoaded) {
  Install(nullptr);
  // The real companion is copied only to another folder; none lies beside the executable.
  const TempDir elsewhere;
  ASSERT_TRUE(CopyFileA((BuildBinDirectory() + kTvocommLibrary).c_str(), elsewhere.File("tvocomm.dll").c_str(), FALSE));
  struct Case {
    const char* name;
    bool startInThatFolder;
    bool thatFolderOnPath;
  };
  const Case cases[] = {
      {"working folder", true, false},
      {"search path", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<PrependedPath> path;
    // Held for one case only: destroying it at the end of the iteration restores PATH before the
    // next case.
    if (c.thatFolderOnPath) path = std::make_unique<PrependedPath>(elsewhere.Prefix());
    StartedProcess tool(Exe(), c.startInThatFolder ? elsewhere.Prefix() : Folder());
    DWORD exitCode = 1;
    EXPECT_TRUE(tool.WaitForExit(kExitTimeout, exitCode));
    EXPECT_EQ(exitCode, 0u);
    // Config.ini in either folder would show that the run went on past the companion check.
    for (const std::string& file : {dir_.File("Config.ini"), dir_.File("ver.ini"), elsewhere.File("Config.ini")}) {
      EXPECT_FALSE(ReadBytes(file).has_value()) << file;
    }
  }
}

TEST(Companion, AnswersOnlyForTheToolsInstanceName) {
  HMODULE library = LoadLibraryA((BuildBinDirectory() + kTvocommLibrary).c_str());
  ASSERT_NE(library, nullptr);
  auto isRun = reinterpret_cast<IsRunFunction>(reinterpret_cast<void*>(GetProcAddress(library, kIsRunExport)));
  ASSERT_NE(isRun, nullptr);
  // Only the exact name, case included, gets a non-zero answer; one underscore short, lower case,
  // empty or null all get 0.
  EXPECT_NE(isRun("NEW___MORLA_QUORREL__"), 0);
  EXPECT_EQ(isRun("NEW___MORLA_QUORREL_"), 0);
  EXPECT_EQ(isRun("new___morla_quorrel__"), 0);
  EXPECT_EQ(isRun(""), 0);
  EXPECT_EQ(isRun(nullptr), 0);
  FreeLibrary(library);
}

TEST(DebugTraceOutput, ArrivesAtTheDebuggerCut) {
  const auto texts = CaptureDebugOutput(BuildBinDirectory() + "trace_probe.exe", kStartTimeout);
  ASSERT_EQ(texts.size(), 2u);
  // The probe traces "A", 598 "x" and "Z", 600 characters, of which the debugger receives the
  // first 511.
  EXPECT_EQ(texts[0], "A" + std::string(510, 'x'));
  EXPECT_EQ(texts[1], "起跑加速=1\n");
}

}  // namespace
