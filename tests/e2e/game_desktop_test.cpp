// The real desktop under Wine with the simulated game in another process: the keyboard hook
// (ours and the shipped tool's) and injected keys across processes, keys and messages as the
// game sees them, pixels and captures of its screens, clicks and the clipboard.
#include <windows.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "automation/find_color_pattern.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "automation/pixel_probe.h"
#include "platform/time.h"
#include "tests/dance_sweep.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/hook_host.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/other_program_window.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tests/temp_dir.h"
#include "tools/gamesim/dance_icons.h"
#include "tools/gamesim/game_screens.h"
#include "tools/gamesim/window_frame.h"

namespace {

using platform::Point;

// Milliseconds that WaitForMarker, Show and the WaitUntil calls allow for a log record, a screen
// or another window's key count to appear.
constexpr DWORD kLogTimeout = 5000;

platform::GameDesktop& Desktop() { return platform::SystemGameDesktop(); }
platform::Time& Clock() { return platform::SystemTime(); }
// The HWND's bits reinterpreted as the adapter's handle, so the game's window can be passed to
// GameDesktop calls.
platform::WindowHandle AsHandle(HWND window) {
  return static_cast<platform::WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

// The tool's hook installed by a thread that then only sleeps, never pumping a message, until
// it is destroyed: as the main window's thread sleeps in a key sequence or waits.
class SleepingInstaller {
 public:
  // Blocks until the thread has tried to install the hook, so Installed() read after construction
  // is final. thread_ is declared after the other members, so they are all initialised before Run
  // starts on the new thread.
  explicit SleepingInstaller(const std::atomic<int>& kbOperate) : kbOperate_(kbOperate), thread_([this] { Run(); }) {
    while (!ready_) Sleep(10);
  }
  // Run notices done_ only between its two-second sleeps, so destruction can take that long; the
  // HookHost is then destroyed on the thread that installed it.
  ~SleepingInstaller() {
    done_ = true;
    thread_.join();
  }
  SleepingInstaller(const SleepingInstaller&) = delete;
  SleepingInstaller& operator=(const SleepingInstaller&) = delete;

  bool Installed() const { return installed_; }

 private:
  // The HookHost lives on this thread's stack, so the hook belongs to a thread that never pumps
  // messages for as long as the installer exists.
  void Run() {
    const HookHost host(kbOperate_);
    installed_ = host.Installed();
    ready_ = true;
    while (!done_) Sleep(2000);
  }

  // Held by reference: the caller's flag must outlive the installer, and the tests change it while
  // the hook is installed.
  const std::atomic<int>& kbOperate_;
  std::atomic<bool> installed_{false};
  std::atomic<bool> ready_{false};
  std::atomic<bool> done_{false};
  std::thread thread_;
};

// A key record matches when its vk field equals the code as decimal text and its dir is "down" or
// "up" as asked.
bool IsKey(const LogRecord& r, unsigned vk, const char* dir) {
  return r.event == "key" && r.Field("vk") == std::to_string(vk) && r.Field("dir") == dir;
}

// "dir vk scan ext src extra target" of the key records since `from`, for one key or all.
std::vector<std::string> KeysSince(const GameSimProcess& sim, std::size_t from, int vk = -1) {
  std::vector<std::string> keys;
  const std::vector<LogRecord> records = sim.Records();
  for (std::size_t i = from; i < records.size(); ++i) {
    const LogRecord& r = records[i];
    // A vk of -1 keeps every key record; starting at `from` skips whatever was logged before the
    // caller's Mark().
    if (r.event != "key" || (vk >= 0 && r.Field("vk") != std::to_string(vk))) continue;
    keys.push_back(r.Field("dir") + " " + r.Field("vk") + " " + r.Field("scan") + " " + r.Field("ext") + " " +
                   r.Field("src") + " " + r.Field("extra") + " " + r.Field("target"));
  }
  return keys;
}

class GameDesktopTest : public testing::Test {
 protected:
  // One game process serves every test in the suite, so each test first sets the screen it needs
  // with a command rather than relying on where an earlier test left it.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempDir>();
    sim_ = std::make_unique<GameSimProcess>(folder_->Prefix(), "--size 1040x806 --pos 0,0");
  }
  static void TearDownTestSuite() {
    sim_.reset();
    folder_.reset();
  }
  // Checked per test, so a game that failed to start fails each test instead of letting it act on
  // a null window.
  void SetUp() override { ASSERT_NE(sim_->Window(), nullptr) << "the simulated game runs"; }

  static HWND Game() { return sim_->Window(); }
  // The number of records so far; passed on as `from`, it limits later checks to what the game
  // logs from now on.
  static std::size_t Mark() { return sim_->Records().size(); }
  // Waits until the game logs the key-up of a marker key that the hook always passes.
  static bool WaitForMarker(std::size_t from, unsigned vk) {
    // The tests send the marker after the keys under test, so once its release is logged the
    // earlier keys have had their chance to arrive.
    return sim_->WaitForRecord(
        from, [vk](const LogRecord& r) { return IsKey(r, vk, "up"); }, kLogTimeout);
  }

  // Sends the command and waits until the screen shows what the condition looks for.
  static bool Show(const std::string& command, const std::function<bool()>& shown) {
    // Returns false when the command fails or when the condition does not hold within kLogTimeout,
    // checking every 20 ms.
    if (!sim_->Command(command)) return false;
    const ULONGLONG deadline = GetTickCount64() + kLogTimeout;
    while (!shown()) {
      if (GetTickCount64() >= deadline) return false;
      Sleep(20);
    }
    return true;
  }

  static std::unique_ptr<TempDir> folder_;
  static std::unique_ptr<GameSimProcess> sim_;
};

std::unique_ptr<TempDir> GameDesktopTest::folder_;
std::unique_ptr<GameSimProcess> GameDesktopTest::sim_;

TEST_F(GameDesktopTest, UsersUpArrowIsHeldBackWhileTheProgramDrivesItEvenWhileTheInstallerSleeps) {
  std::atomic<int> kbOperate{1};
  // The hook is installed on a thread that sleeps throughout, and the keys below are still
  // filtered by it.
  const SleepingInstaller installer(kbOperate);
  ASSERT_TRUE(installer.Installed());
  ASSERT_TRUE(sim_->Command("screen race"));
  ASSERT_TRUE(BringToFront(Game()));
  struct Case {
    int kbOperate;
    std::vector<std::string> upKeys;
  };
  // With the flag at 1 the user's up arrow never reaches the game; at 0 both its press and release
  // arrive as hardware input, extended, with scan code 0x48.
  const Case cases[] = {
      {1, {}},
      {0, {"down 38 0x48 1 hardware 0 window", "up 38 0x48 1 hardware 0 window"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kbOperate);
    kbOperate = c.kbOperate;
    const std::size_t from = Mark();
    // Down is the marker: it always passes, so its release bounds the wait for the up arrow.
    ASSERT_TRUE(TypeAsUser("Up Down"));
    ASSERT_TRUE(WaitForMarker(from, game::kVkDown));
    EXPECT_EQ(KeysSince(*sim_, from, game::kVkUp), c.upKeys);
  }
}

// The tool's own tap (tagged) reaches the game in front whatever the flag; another program's
// press only while the flag is set; an injected release always passes.
TEST_F(GameDesktopTest, InjectedUpArrowPassesOnlyWithTheFlagAndTheGameInFront) {
  std::atomic<int> kbOperate{1};
  const HookHost host(kbOperate);
  ASSERT_TRUE(host.Installed());
  const OtherProgramWindow other;
  ASSERT_TRUE(sim_->Command("screen race"));
  // The foreign press uses the real scan code so that the game logs it exactly like the tool's
  // tap, 0x48 extended.
  const unsigned upScan = Desktop().ScanCode(game::kVkUp);
  struct Case {
    const char* name;
    bool gameInFront;
    int kbOperate;
    std::vector<std::string> upKeys;
  };
  // The tool's own events carry ToolKeyExtra(0) as extra information; the other program's carry 0,
  // which is what tells them apart in the expected records.
  const std::string tool = " injected " + std::to_string(ToolKeyExtra(0)) + " window";
  // Records in the order the game logs them: the tool's tagged tap shows as up, then down, in both
  // game cases; the foreign press appears only with the flag at 1, the foreign release always;
  // with another window in front no up arrow reaches the game.
  const Case cases[] = {
      {"game in front, program drives",
       true,
       1,
       {"up 38 0x48 1" + tool, "down 38 0x48 1" + tool, "down 38 0x48 1 injected 0 window",
        "up 38 0x48 1 injected 0 window"}},
      {"game in front, user drives",
       true,
       0,
       {"up 38 0x48 1" + tool, "down 38 0x48 1" + tool, "up 38 0x48 1 injected 0 window"}},
      {"another window in front, program drives", false, 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(BringToFront(c.gameInFront ? Game() : other.Window()));
    kbOperate = c.kbOperate;
    const std::size_t from = Mark();
    // The other window's counts add up across cases, so only a rise above this baseline shows that
    // the marker arrived.
    const int otherDowns = other.KeyDowns(game::kVkDown);
    TapKeyExtended(Desktop(), Clock(), game::kVkUp, 0);
    // Another program's press and release.
    Desktop().SendKeyEvent(game::kVkUp, upScan, platform::kKeyEventExtended, 0);
    Desktop().SendKeyEvent(game::kVkUp, upScan, platform::kKeyEventUp | platform::kKeyEventExtended, 0);
    PressKey(Desktop(), Clock(), game::kVkDown, 0);
    if (c.gameInFront) {
      ASSERT_TRUE(WaitForMarker(from, game::kVkDown));
    } else {
      ASSERT_TRUE(WaitUntil(kLogTimeout, [&] { return other.KeyDowns(game::kVkDown) > otherDowns; }))
          << "the marker reached the window in front";
      // Neither the tool's tap nor the foreign press reaches the other window while the program
      // drives.
      EXPECT_EQ(other.KeyDowns(game::kVkUp), 0);
    }
    EXPECT_EQ(KeysSince(*sim_, from, game::kVkUp), c.upKeys);
  }
}

// The shipped tool, freshly installed, holds the user's up arrow back from the game in front
// (the flag is set from process start and its fresh settings switch the start boost on) and
// lets it reach any other window.
TEST_F(GameDesktopTest, ShippedToolHoldsTheUsersUpArrowBackFromTheGameOnly) {
  InstalledTool tool;
  HWND toolWindow = tool.Start();
  ASSERT_NE(toolWindow, nullptr) << "the tool's main window finished initialising";
  // A fresh install writes VerySuperMode=1, which is what switches the start boost on and makes
  // the tool hold the up arrow back.
  EXPECT_NE(tool.Config().value_or("").find("VerySuperMode=1"), std::string::npos);

  const OtherProgramWindow other;
  ASSERT_TRUE(sim_->Command("screen race"));
  ASSERT_TRUE(BringToFront(Game()));
  const std::size_t from = Mark();
  ASSERT_TRUE(TypeAsUser("Up Down"));
  ASSERT_TRUE(WaitForMarker(from, game::kVkDown));
  EXPECT_EQ(KeysSince(*sim_, from, game::kVkUp), std::vector<std::string>{});

  ASSERT_TRUE(BringToFront(other.Window()));
  ASSERT_TRUE(TypeAsUser("Up Down"));
  // An exact count works because the other window was created in this test and has seen no Down
  // before.
  ASSERT_TRUE(WaitUntil(kLogTimeout, [&] { return other.KeyDowns(game::kVkDown) == 1; }));
  EXPECT_EQ(other.KeyDowns(game::kVkUp), 1);

  EXPECT_EQ(tool.Close(toolWindow), 0u);
}

TEST_F(GameDesktopTest, GameSeesScanCodesExtraInformationAndSentKeys) {
  ASSERT_TRUE(sim_->Command("screen room"));
  ASSERT_TRUE(BringToFront(Game()));
  std::size_t from = Mark();
  // Ctrl is pressed by PressKey as a modifier: its events are tagged kToolKeyTag, while V carries
  // ToolKeyExtra(kModCtrl), in the order Ctrl down, V down, Ctrl up, V up.
  PressKey(Desktop(), Clock(), game::kVkV, kModCtrl);
  ASSERT_TRUE(WaitForMarker(from, game::kVkV));
  EXPECT_EQ(KeysSince(*sim_, from),
            (std::vector<std::string>{"down 17 0x1D 0 injected " + std::to_string(kToolKeyTag) + " window",
                                      "down 86 0x2F 0 injected " + std::to_string(ToolKeyExtra(kModCtrl)) + " window",
                                      "up 17 0x1D 0 injected " + std::to_string(kToolKeyTag) + " window",
                                      "up 86 0x2F 0 injected " + std::to_string(ToolKeyExtra(kModCtrl)) + " window"}));

  from = Mark();
  const platform::WindowHandle game = AsHandle(Game());
  // Key messages sent straight to the window skip the input queue, so the game logs them as "sent"
  // with scan code 0 and no extra information ("-").
  for (const unsigned vk : {game::kVkEscape, game::kVkF5}) {
    Desktop().SendKeyMessage(game, platform::kWmKeyDown, vk, 0);
    Desktop().SendKeyMessage(game, platform::kWmKeyUp, vk, 0);
  }
  EXPECT_EQ(KeysSince(*sim_, from),
            (std::vector<std::string>{"down 27 0x00 0 sent - window", "up 27 0x00 0 sent - window",
                                      "down 116 0x00 0 sent - window", "up 116 0x00 0 sent - window"}));
  // A timeout of 0 checks only records already logged, so the ready record must be there as soon
  // as the sent keys are.
  EXPECT_TRUE(sim_->WaitForRecord(
      from, [](const LogRecord& r) { return r.event == "ready"; }, 0))
      << "Escape then F5 marks the player ready";
}

TEST_F(GameDesktopTest, PixelsAndCapturesOfEveryScreenWhereTheToolLooks) {
  const platform::WindowHandle game = AsHandle(Game());
  ASSERT_EQ(FindGameWindow(Desktop()), game);
  const ScreenFrame frame = FrameOfWindow(Game());
  const game::FrameAllowance allowance = FrameAllowanceOf(IsWindows7(Desktop().SystemVersion()));
  const Point client = EstimatedClientSize(frame.outer, allowance);
  // Narrow windows place the ready probe's pixels differently, so ReadyProbePoint needs this flag.
  const bool narrow = IsNarrowGameWindow(Desktop(), game);
  // Each check borrows the client DC and releases it again, so every poll in Show reads from a new
  // DC.
  const auto probe = [&](auto test) {
    const platform::DeviceContext dc = Desktop().GetClientDC(game);
    const bool holds = test(dc);
    Desktop().ReleaseClientDC(game, dc);
    return holds;
  };
  const auto readyProbe = [&](platform::DeviceContext dc) {
    for (const game::ProbePixel& p : game::kReadyProbe) {
      const Point at = ReadyProbePoint(p, narrow);
      if (!PixelNear(Desktop(), dc, at.x, at.y, p.r, p.g, p.b, game::kReadyProbeTolerance)) return false;
    }
    return true;
  };
  const auto startMarks = [&](platform::DeviceContext dc) {
    for (const game::Fraction& f : game::kStartSignal) {
      const Point at = StartSignalPoint(client, f);
      if (!PixelNear(Desktop(), dc, at.x, at.y, 255, 255, 255, game::kStartSignalTolerance)) return false;
    }
    return true;
  };
  const auto tealMark = [&](platform::DeviceContext dc) {
    const Point at = TealMarkPoint(Desktop().WindowRect(game), allowance);
    return IsTealMarkPixel(Desktop(), dc, at.x, at.y);
  };
  const platform::Rect whole = Desktop().ClientRect(game);
  const auto roomName = [&] {
    return FindColorPattern(Desktop(), game, whole.left, whole.top, whole.right, whole.bottom, game::kRoomNameAnchor,
                            game::kRoomNamePoints, game::kRoomNameSimilarity);
  };
  const Point anchor = RoomNameAnchor(frame);

  // FindColorPattern answers "x|y" where the pattern lies and "-1|-1" when it finds none, as on
  // the start screen below.
  const std::string anchorAnswer = std::to_string(anchor.x) + "|" + std::to_string(anchor.y);

  // Another process's window reaches the display a moment after it painted: each screen is
  // awaited by what shows it, then checked for what it must not show.
  ASSERT_TRUE(Show("screen room", [&] { return probe(readyProbe); }));
  EXPECT_FALSE(probe(startMarks));
  EXPECT_EQ(roomName(), anchorAnswer);

  ASSERT_TRUE(Show("screen start", [&] { return probe(startMarks); }));
  EXPECT_FALSE(probe(readyProbe));
  EXPECT_FALSE(probe(tealMark));
  EXPECT_EQ(roomName(), "-1|-1");

  ASSERT_TRUE(Show("screen rearm", [&] { return probe(tealMark); }));
  EXPECT_FALSE(probe(startMarks));

  // Codes match the command's letters: U=1, D=2, L=3, R=4, so "ULDRUURDL" gives 1,3,2,4,1,1,4,2,3.
  const std::vector<int> arrows = {1, 3, 2, 4, 1, 1, 4, 2, 3};
  std::vector<int> shown;
  // The layout must keep the arrows' order before the sweep is compared against it.
  for (const DanceIcon& icon : LayOutDanceIcons(frame, arrows)) shown.push_back(icon.code);
  EXPECT_EQ(shown, arrows);
  EXPECT_TRUE(Show("screen dance ULDRUURDL", [&] { return SweepDanceStrip(Desktop(), game) == shown; }));
}

TEST_F(GameDesktopTest, DoubleClickAndPasteReachTheRoomNameField) {
  const platform::WindowHandle game = AsHandle(Game());
  const ScreenFrame frame = FrameOfWindow(Game());
  const Point anchor = RoomNameAnchor(frame);
  const platform::Rect whole = Desktop().ClientRect(game);
  ASSERT_TRUE(Show("screen room", [&] {
    return FindColorPattern(Desktop(), game, whole.left, whole.top, whole.right, whole.bottom, game::kRoomNameAnchor,
                            game::kRoomNamePoints, game::kRoomNameSimilarity) != "-1|-1";
  }));
  ASSERT_TRUE(BringToFront(Game()));
  const std::string name = "飞车Tavrix，极速体验";
  platform::GameDesktop& desktop = Desktop();

  ASSERT_TRUE(desktop.OpenClipboard(game));
  desktop.EmptyClipboard();
  // The terminating '\0' is stored with the text, so the game receives a terminated string.
  EXPECT_TRUE(desktop.SetClipboardData(platform::kClipboardText, name + '\0'));
  desktop.CloseClipboard();

  const std::size_t from = Mark();
  const platform::Rect outer = desktop.WindowRect(game);
  // Screen coordinates: the anchor is relative to the window's outer rectangle, so the outer
  // origin is added, then the offset into the field.
  const Point click{outer.left + anchor.x + game::kRoomNameClickOffset.x,
                    outer.top + anchor.y + game::kRoomNameClickOffset.y};
  desktop.SetCursorPosition(click);
  EXPECT_EQ(desktop.CursorPosition(), click);
  // Two press-and-release pairs 20 ms apart, close enough to form a double click on the field.
  for (int i = 0; i < 2; ++i) {
    desktop.SendMouseButton(platform::kMouseAbsolute | platform::kMouseLeftDown);
    Clock().Pause(5);
    desktop.SendMouseButton(platform::kMouseAbsolute | platform::kMouseLeftUp);
    Clock().Pause(20);
  }
  // Ctrl is held by raw key events around an unmodified V press, so the pair pastes as a user's
  // Ctrl+V would.
  desktop.SendKeyEvent(kVkControl, desktop.ScanCode(kVkControl), 0, 0);
  PressKey(desktop, Clock(), game::kVkV, 0);
  desktop.SendKeyEvent(kVkControl, desktop.ScanCode(kVkControl), platform::kKeyEventUp, 0);

  LogRecord record;
  ASSERT_TRUE(sim_->WaitForRecord(
      from, [](const LogRecord& r) { return r.event == "mouse" && r.Field("button") == "ldblclk"; }, kLogTimeout,
      &record));
  EXPECT_EQ(record.Field("target"), "field");
  // The game logs client coordinates: the outer origin and the frame's client offset are
  // subtracted from the screen point.
  EXPECT_EQ(record.Field("x"), std::to_string(click.x - outer.left - frame.clientOffset.x));
  EXPECT_EQ(record.Field("y"), std::to_string(click.y - outer.top - frame.clientOffset.y));
  ASSERT_TRUE(sim_->WaitForRecord(
      from, [](const LogRecord& r) { return r.event == "paste"; }, kLogTimeout, &record));
  EXPECT_EQ(record.Field("text"), name);
  ASSERT_TRUE(sim_->WaitForRecord(
      from, [](const LogRecord& r) { return r.event == "field"; }, kLogTimeout, &record));
  EXPECT_EQ(record.Field("text"), name) << "the double click selected the whole name";

  ASSERT_TRUE(desktop.OpenClipboard(game));
  const std::optional<std::string> held = desktop.ClipboardData(platform::kClipboardText);
  ASSERT_TRUE(held.has_value());
  // c_str() ends at the stored '\0', so the comparison ignores the terminator that was put on the
  // clipboard.
  EXPECT_EQ(std::string(held->c_str()), name);
  desktop.EmptyClipboard();
  // Emptying the clipboard leaves no text and no format of any kind.
  EXPECT_FALSE(desktop.ClipboardData(platform::kClipboardText).has_value());
  EXPECT_TRUE(desktop.ClipboardFormats().empty());
  desktop.CloseClipboard();
}

}  // namespace
