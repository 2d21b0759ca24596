// The automation through the shipped tool under Wine, with the simulated game beside it.
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "automation/game_facts.h"
#include "tests/e2e/gamesim_process.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/tool_windows.h"

namespace {

constexpr DWORD kLogTimeout = 5000;

bool IsKey(const LogRecord& r, unsigned vk, const char* dir, const char* source) {
  return r.event == "key" && r.Field("vk") == std::to_string(vk) && r.Field("dir") == dir &&
         r.Field("src") == source;
}

std::vector<LogRecord> KeyRecords(const GameSimProcess& sim, std::size_t from, unsigned vk) {
  std::vector<LogRecord> keys;
  const std::vector<LogRecord> records = sim.Records();
  for (std::size_t i = from; i < records.size(); ++i) {
    if (records[i].event == "key" && records[i].Field("vk") == std::to_string(vk)) keys.push_back(records[i]);
  }
  return keys;
}

// The tool installed with these switches, started beside the simulated game.
class AutomationTest : public testing::Test {
 protected:
  void StartBeside(const std::string& config, const std::string& simOptions) {
    tool_.WriteConfig(config);
    sim_ = std::make_unique<GameSimProcess>(tool_.Folder(), simOptions);
    ASSERT_NE(sim_->Window(), nullptr) << "the simulated game runs";
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr) << "the tool runs";
  }
  void TearDown() override {
    if (window_ != nullptr) tool_.Close(window_);
    sim_.reset();
  }

  std::size_t Mark() const { return sim_->Records().size(); }
  bool WaitFor(std::size_t from, const std::function<bool(const LogRecord&)>& condition,
               LogRecord* found = nullptr, DWORD milliseconds = kLogTimeout) const {
    return sim_->WaitForRecord(from, condition, milliseconds, found);
  }

  InstalledTool tool_;
  std::unique_ptr<GameSimProcess> sim_;
  HWND window_ = nullptr;
};

// Below the notification area that Wine shows at the top left without a window manager (pixels
// of a covered window cannot be read there); the room's probe is left of the tool's window.
TEST_F(AutomationTest, ReadyKeysReachTheGameWhenTheRoomShows) {
  StartBeside("[GeneralCfg]\r\nAutoPrepare=1\r\nRunAdd=0\r\n", "--size 1040x806 --pos 0,60 --screen race");
  const std::size_t from = Mark();
  ASSERT_TRUE(sim_->Command("screen room"));
  ASSERT_TRUE(WaitFor(from, [](const LogRecord& r) { return r.event == "ready"; })) << "the player got ready";
  const std::vector<LogRecord> escape = KeyRecords(*sim_, from, game::kVkEscape);
  const std::vector<LogRecord> f5 = KeyRecords(*sim_, from, game::kVkF5);
  ASSERT_EQ(escape.size(), 2u);
  ASSERT_GE(f5.size(), 1u);
  EXPECT_TRUE(IsKey(escape[0], game::kVkEscape, "down", "sent"));
  EXPECT_TRUE(IsKey(escape[1], game::kVkEscape, "up", "sent"));
  EXPECT_TRUE(IsKey(f5[0], game::kVkF5, "down", "sent"));
  EXPECT_GE(escape[1].time - escape[0].time, 30u) << "Escape held 30 ms";
  EXPECT_LT(escape[1].time - escape[0].time, 500u);
}

}  // namespace
