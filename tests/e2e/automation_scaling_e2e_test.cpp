// The shipped tool, aware of each monitor's DPI, at 150 % display scaling (144 dots per inch) beside a simulated game
// that is not DPI aware: the system shows the game's window 1.5 times as large while its pixels stay unscaled. The
// dance types the arrows shown and the start boost fires on the start marks, as at 100 %; the teal mark arms the boost
// again, and the boost's worker reads the DPI-aware game started next in that game's own units. Run by
// run_at_raised_dpi.sh in a Wine prefix of its own.
#include <windows.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/game_facts.h"
#include "tests/e2e/dpi_functions.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/tool_windows.h"
#include "tests/e2e/x_display.h"
#include "tools/gamesim/dance_icons.h"

namespace {

constexpr DWORD kLogTimeout = 5000;

bool IsKey(const LogRecord& r, unsigned vk, const char* dir, const char* source) {
  return r.event == "key" && r.Field("vk") == std::to_string(vk) && r.Field("dir") == dir && r.Field("src") == source;
}

bool IsInjectedUp(const LogRecord& r, const char* dir) { return IsKey(r, game::kVkUp, dir, "injected"); }

class AutomationScalingTest : public testing::Test {
 protected:
  void TearDown() override {
    if (window_ != nullptr) tool_.Close(window_);
    sim_.reset();
  }

  // The simulated game in place of the one running; true once it is in front.
  bool StartGame(const std::string& options) {
    sim_.reset();
    sim_ = std::make_unique<GameSimProcess>(tool_.Folder(), options + " --pos 0,60 --screen race");
    return sim_->Window() != nullptr &&
           WaitUntil(10000, [this] { return sim_->Command("front") && BringToFront(sim_->Window()); });
  }

  // The outer size the game gave its own window, from its first record.
  std::string OwnOuterSize() const {
    const std::vector<LogRecord> records = sim_->Records();
    return records.empty() ? "" : records.front().Field("outer");
  }

  // The records of that key since `from`.
  std::vector<LogRecord> KeysSince(std::size_t from, unsigned vk) const {
    std::vector<LogRecord> keys;
    const std::vector<LogRecord> records = sim_->Records();
    for (std::size_t i = from; i < records.size(); ++i) {
      if (records[i].event == "key" && records[i].Field("vk") == std::to_string(vk)) keys.push_back(records[i]);
    }
    return keys;
  }

  std::vector<std::string> InjectedKeyDowns(std::size_t from) const {
    std::vector<std::string> keys;
    const std::vector<LogRecord> records = sim_->Records();
    for (std::size_t i = from; i < records.size(); ++i) {
      const LogRecord& r = records[i];
      if (r.event == "key" && r.Field("dir") == "down" && r.Field("src") == "injected") keys.push_back(r.Field("vk"));
    }
    return keys;
  }

  // The race starts: the boost presses the up arrow; true when it did.
  bool BoostFires() const {
    const std::size_t from = sim_->Records().size();
    return sim_->Command("screen start") &&
           sim_->WaitForRecord(
               from, [](const LogRecord& r) { return IsInjectedUp(r, "down"); }, kLogTimeout);
  }

  InstalledTool tool_;
  std::unique_ptr<GameSimProcess> sim_;
  HWND window_ = nullptr;
};

TEST_F(AutomationScalingTest, DanceAndBoostReadAGameThatIsNotDpiAware) {
  tool_.WriteConfig("[GeneralCfg]\r\nAutoPrepare=0\r\nRunAdd=1\r\n[DanceCfg]\r\nDanceCheck=1\r\n");
  ASSERT_TRUE(StartGame("--size 800x600 --dpi unaware"));
  ASSERT_EQ(OwnOuterSize(), "800x600");
  RECT shown{};
  GetWindowRect(sim_->Window(), &shown);
  ASSERT_EQ(shown.right - shown.left, 1200) << "this test's own thread sees the game enlarged";
  window_ = tool_.Start();
  ASSERT_NE(window_, nullptr);
  // The tool is aware of each monitor's DPI, as its manifest declares, and draws its window for 144.
  ASSERT_TRUE(Dpi().Present());
  const DPI_AWARENESS_CONTEXT awareness = Dpi().ofWindow(window_);
  EXPECT_TRUE(Dpi().equal(awareness, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
              Dpi().equal(awareness, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE));
  RECT outer{};
  GetWindowRect(window_, &outer);
  EXPECT_EQ(outer.right - outer.left, 1107) << "the design's 738 pixels at 150 %";
  // Without a compositor the pixels of a covered window cannot be read: the tool's window goes
  // off the screen.
  SetWindowPos(window_, nullptr, 1400, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_TRUE(WaitUntil(10000, [this] { return sim_->Command("front") && BringToFront(sim_->Window()); }));

  // The dance icons laid out in the game's own units (size class 4, not the class 2 of 1200).
  ScreenFrame frame;
  frame.outer = {0, 0, 800, 600};
  const std::vector<int> arrows = {game::kUp, game::kLeft, game::kDown, game::kRight, game::kUp, game::kDown};
  std::vector<std::string> expected;
  for (const DanceIcon& icon : LayOutDanceIcons(frame, arrows)) {
    expected.push_back(std::to_string(game::kArrowKeys[icon.code]));
  }
  ASSERT_GE(expected.size(), 4u);
  ASSERT_TRUE(sim_->Command("screen dance ULDRUD"));
  std::size_t from = sim_->Records().size();
  ASSERT_TRUE(TypeAsUser("F3"));
  WaitUntil(kLogTimeout, [&] { return InjectedKeyDowns(from).size() >= expected.size(); });
  Sleep(300);  // and nothing more follows
  EXPECT_EQ(InjectedKeyDowns(from), expected);

  ASSERT_TRUE(sim_->Command("screen race"));
  ASSERT_TRUE(BoostFires()) << "the start marks were found";
  from = sim_->Records().size();
  ASSERT_TRUE(sim_->Command("screen race"));
  ASSERT_TRUE(sim_->WaitForRecord(
      from, [](const LogRecord& r) { return IsInjectedUp(r, "up"); }, kLogTimeout))
      << "the boost ends";
  ASSERT_TRUE(sim_->Command("screen rearm"));
  Sleep(600);
  from = sim_->Records().size();
  ASSERT_TRUE(TypeAsUser("Up Down"));
  ASSERT_TRUE(sim_->WaitForRecord(
      from, [](const LogRecord& r) { return IsKey(r, game::kVkDown, "up", "hardware"); }, kLogTimeout));
  for (const LogRecord& r : KeysSince(from, game::kVkUp)) {
    ADD_FAILURE() << "the teal mark armed the boost again: the player's up arrow is held back, yet " << r.Field("dir")
                  << " reached the game";
  }

  ASSERT_TRUE(StartGame("--size 1040x806 --dpi aware"));
  EXPECT_TRUE(BoostFires()) << "the worker reads the new game in real pixels";
}

}  // namespace
