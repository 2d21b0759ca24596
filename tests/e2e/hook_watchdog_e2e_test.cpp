// The keyboard hook's watchdog on the real desktop under Wine: keys typed through the X server
// while the hook's thread is stalled past the system's low-level hook time-out.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "tests/e2e/debug_output_listener.h"
#include "tests/e2e/hook_host.h"
#include "tests/e2e/other_program_window.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"

namespace {

constexpr char kReinstalled[] = "keyboard hook reinstalled\n";
// Longer than Wine's low-level hook time-out (2 s) and Windows' (at most 1 s).
constexpr DWORD kStall = 5000;
constexpr DWORD kWait = 10000;
constexpr unsigned kVkA = 'A';
constexpr unsigned kVkB = 'B';

// Every key event the hook's filter sees, as "down 65" or "up 65"; it passes them all on, and
// its first event can stall the hook's thread.
class KeyRecorder {
 public:
  explicit KeyRecorder(DWORD firstStall) : stall_(firstStall) {}

  platform::KeyHookFilter Filter() {
    return [this](const platform::KeyHookEvent& event) {
      Record(event);
      if (const DWORD stall = stall_.exchange(0)) Sleep(stall);
      return false;
    };
  }
  std::vector<std::string> Keys() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return keys_;
  }
  bool Saw(const std::string& key) const {
    const std::vector<std::string> keys = Keys();
    return std::find(keys.begin(), keys.end(), key) != keys.end();
  }

 private:
  void Record(const platform::KeyHookEvent& event) {
    const bool down = event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN;
    const std::lock_guard<std::mutex> lock(mutex_);
    keys_.push_back((down ? "down " : "up ") + std::to_string(event.vk));
  }

  std::atomic<DWORD> stall_;
  mutable std::mutex mutex_;
  std::vector<std::string> keys_;
};

std::string Key(const char* direction, unsigned vk) { return std::string(direction) + " " + std::to_string(vk); }

TEST(HookWatchdogOnWine, KeysAndMouseSeenInTimeNeverReinstall) {
  const DebugOutputListener traces;
  KeyRecorder recorder(0);
  const HookHost host(recorder.Filter());
  ASSERT_TRUE(host.Installed());
  const OtherProgramWindow other;
  ASSERT_TRUE(BringToFront(other.Window()));
  ASSERT_TRUE(TypeAsUser("a b"));
  RECT area{};
  ASSERT_TRUE(GetWindowRect(other.Window(), &area));
  // Over the window, where the pointer's moves reach this process.
  std::string moves = "xdotool";
  for (int step = 1; step <= 4; ++step) {
    moves += " mousemove " + std::to_string(area.left + 20 * step) + " " + std::to_string(area.top + 15 * step) +
             " sleep 0.2";
  }
  ASSERT_EQ(RunHostCommand(moves), 0);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return recorder.Saw(Key("up", kVkB)); }));
  Sleep(2500);  // two checks after the last input
  EXPECT_EQ(traces.Count(kReinstalled), 0) << "the mouse moved the last-input time, and the mouse hook saw it";
}

TEST(HookWatchdogOnWine, AStalledHookIsReinstalledAndSeesTheKeysAfterIt) {
  const DebugOutputListener traces;
  KeyRecorder recorder(kStall);
  const HookHost host(recorder.Filter());
  ASSERT_TRUE(host.Installed());
  const OtherProgramWindow other;
  ASSERT_TRUE(BringToFront(other.Window()));

  ASSERT_TRUE(TypeAsUser("a"));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return traces.Count(kReinstalled) == 1; })) << "the watchdog noticed the miss";
  EXPECT_EQ(recorder.Keys(), std::vector<std::string>{Key("down", kVkA)})
      << "the key-up reached the system while the hook's thread slept, and no hook";

  ASSERT_TRUE(TypeAsUser("b"));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return recorder.Saw(Key("up", kVkB)); }));
  EXPECT_EQ(recorder.Keys(), (std::vector<std::string>{Key("down", kVkA), Key("down", kVkB), Key("up", kVkB)}));
  Sleep(2500);
  EXPECT_EQ(traces.Count(kReinstalled), 1) << "once back in place, the hook is left alone";
}

}  // namespace
