// The soak's count of the simulated game's log against the screens it showed.
#include "tests/e2e/soak_tally.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every line must parse. A line that does not parse fails the test and is left out.
std::vector<LogRecord> Log(const std::string& text) {
  std::vector<LogRecord> records;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const auto record = ParseLogRecord(line);
    EXPECT_TRUE(record.has_value()) << line;
    if (record) records.push_back(*record);
  }
  return records;
}

std::string Up(int time, const char* dir) {
  // Builds an injected key record with vk 38, the Windows VK_UP code.
  return "t=" + std::to_string(time) + " key dir=" + dir + " vk=38 src=injected\n";
}

const std::string kRoom = "t=0 screen name=room\nt=50 ready\nt=51 screen name=ready\n";
// Up at 120, down at 150 and up at 3150 give a 3000 ms hold. Race and rearm keep the stretch open,
// so the release after the race screen still belongs to the start.
const std::string kStart = "t=100 screen name=start\n" + Up(120, "up") + Up(150, "down") + "t=160 screen name=race\n" +
                           Up(3150, "up") + "t=3200 screen name=rearm\n";
// The key-downs 38 then 37 match kStrip; the key-up of 37 is not counted.
const std::string kDance =
    "t=4000 screen name=dance\nt=4100 key dir=down vk=38 src=injected\n"
    "t=4150 key dir=down vk=37 src=injected\nt=4200 key dir=up vk=37 src=injected\n";
const std::vector<std::vector<unsigned>> kStrip = {{38, 37}};

TEST(SoakTallyTest, CompleteCycleCountsEveryFeature) {
  // The second room's times restart at 0, which is fine because the tally goes by record order,
  // not by time. The dance's stretch ends at that room screen.
  const SoakTally tally = TallySoak(Log(kRoom + kStart + kDance + kRoom), kStrip);
  EXPECT_EQ(tally.rooms, 2);
  EXPECT_EQ(tally.readies, 2);
  EXPECT_EQ(tally.starts, 1);
  EXPECT_EQ(tally.boosts, 1);
  EXPECT_EQ(tally.shortestHold, 3000u);
  EXPECT_EQ(tally.longestHold, 3000u);
  EXPECT_EQ(tally.dances, 1);
  EXPECT_EQ(tally.dancesTyped, 1);
  EXPECT_TRUE(tally.misses.empty());
}

TEST(SoakTallyTest, EachMissIsNamedWithItsScreen) {
  struct Case {
    const char* name;
    std::string log;
    const char* miss;
  };
  // In the first case, the race screen at 100 ends the room's stretch before the ready event at
  // 150. In the two-boosts case, the extra events come after rearm, so they still fall inside the
  // start's stretch.
  const Case cases[] = {
      {"room without ready", "t=0 screen name=room\nt=100 screen name=race\nt=150 ready\n" + kStart + kDance,
       "room at t=0"},
      {"no boost", kRoom + "t=100 screen name=start\nt=160 screen name=race\n" + kDance, "up-arrow events: none"},
      {"boost released early",
       kRoom + "t=100 screen name=start\n" + Up(120, "up") + Up(150, "down") + Up(1150, "up") + kDance, "held 1000 ms"},
      {"two boosts", kRoom + kStart + Up(3300, "up") + Up(3330, "down") + Up(3400, "up") + kDance,
       "up down up up down up"},
      {"dance out of order",
       kRoom + kStart +
           "t=4000 screen name=dance\nt=4100 key dir=down vk=37 src=injected\n"
           "t=4150 key dir=down vk=38 src=injected\n",
       "typed 37 38, wanted 38 37"},
      {"dance typed once more", kRoom + kStart + kDance + "t=4300 key dir=down vk=40 src=injected\n", "typed 38 37 40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SoakTally tally = TallySoak(Log(c.log), kStrip);
    ASSERT_EQ(tally.misses.size(), 1u);
    EXPECT_NE(tally.misses[0].find(c.miss), std::string::npos) << tally.misses[0];
    // With exactly one screen missed, the successes are one fewer than the screens counted.
    EXPECT_EQ(tally.readies + tally.boosts + tally.dancesTyped, tally.rooms + tally.starts + tally.dances - 1);
  }
}

TEST(SoakTallyTest, HardwareKeysAndSentReadyKeysAreNotTheTools) {
  // The hardware up-arrow events come first and are ignored. That leaves injected up at 160, down
  // at 190 and up at 3190, a 3000 ms hold. The hardware key-down of 40 after the dance does not
  // spoil the strip.
  const std::string log = kRoom +
                          "t=100 screen name=start\nt=120 key dir=up vk=38 src=hardware\n"
                          "t=150 key dir=down vk=38 src=hardware\n" +
                          Up(160, "up") + Up(190, "down") + Up(3190, "up") + kDance +
                          "t=4300 key dir=down vk=40 src=hardware\n";
  const SoakTally tally = TallySoak(Log(log), kStrip);
  EXPECT_EQ(tally.boosts, 1);
  EXPECT_EQ(tally.dancesTyped, 1);
}

}  // namespace
