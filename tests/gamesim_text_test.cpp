// The simulated game's texts: log lines, commands, scripts and command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/gamesim/log_record.h"
#include "tools/gamesim/sim_options.h"
#include "tools/gamesim/sim_script.h"

namespace {

// A record formats as "t=time event" followed by name=value pairs in their order. Parsing gives
// back the same time, event and ordered fields, and an absent field reads as "".
TEST(LogRecord, FormatsAndParsesBack) {
  const LogRecord key{1234, "key", {{"dir", "down"}, {"vk", "38"}, {"scan", "0x48"}, {"src", "injected"}}};
  const std::string line = FormatLogRecord(key);
  EXPECT_EQ(line, "t=1234 key dir=down vk=38 scan=0x48 src=injected");
  const auto parsed = ParseLogRecord(line);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->time, 1234u);
  EXPECT_EQ(parsed->event, "key");
  EXPECT_EQ(parsed->fields, key.fields);
  EXPECT_EQ(parsed->Field("vk"), "38");
  EXPECT_EQ(parsed->Field("missing"), "");

  // The text field's value runs to the end of the line, so spaces, full-width punctuation and
  // "a=b" all stay in it.
  const auto paste = ParseLogRecord("t=7 paste text=飞车Tavrix，极速 体验 a=b");
  ASSERT_TRUE(paste);
  EXPECT_EQ(paste->Field("text"), "飞车Tavrix，极速 体验 a=b");
  // An event with no fields is still a whole record.
  const auto bare = ParseLogRecord("t=0 ready");
  ASSERT_TRUE(bare);
  EXPECT_EQ(bare->event, "ready");
  EXPECT_TRUE(bare->fields.empty());
}

TEST(LogRecord, RejectsLinesOfAnotherShape) {
  // Rejected lines: empty, a time with no value, no event, a time that is not a number, no "t=", a
  // trailing space in place of an event, a field without "=", and a field with an empty name.
  for (const char* line : {"", "t=", "t=12", "t=x key", "12 key", "t=5 ", "t=5 key novalue", "t=5 key =v"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(ParseLogRecord(line));
  }
}

// Arrow letters read in either case, with U as 1, D as 2, L as 3 and R as 4, so "uLdR" gives 1, 3,
// 2, 4. Spaces and tabs around words are skipped.
TEST(SimCommand, ScreensArrowsAndQuit) {
  const auto dance = ParseSimCommand("screen dance uLdR");
  ASSERT_TRUE(dance);
  EXPECT_EQ(dance->screen, Screen::kDance);
  EXPECT_EQ(dance->arrows, (std::vector<int>{1, 3, 2, 4}));
  const auto rearm = ParseSimCommand("  screen\trearm ");
  ASSERT_TRUE(rearm);
  EXPECT_EQ(rearm->screen, Screen::kRearm);
  const auto quit = ParseSimCommand("quit");
  ASSERT_TRUE(quit);
  EXPECT_EQ(quit->kind, SimCommand::Kind::kQuit);
  // Rejected: no screen name, an unknown screen, a letter that is not an arrow, an extra word and
  // an unknown command.
  for (const char* bad : {"", "screen", "screen lobby", "screen dance UXD", "screen room now", "jump"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseSimCommand(bad));
  }
}

// Each line is "milliseconds command". Comments, blank lines and CRLF endings are skipped, and
// steps are ordered by time, so 0 comes before 3000. One line without a time, here "quit", rejects
// the whole script.
TEST(SimScript, TimedStepsInOrder) {
  const auto steps = ParseSimScript("# demo\r\n3000 screen start\r\n\n0 screen room\n  5000 screen dance UD\nquit");
  EXPECT_FALSE(steps) << "a line without its time";
  const auto script = ParseSimScript("# demo\r\n3000 screen start\r\n\n0 screen room\n  5000 screen dance UD\n");
  ASSERT_TRUE(script);
  ASSERT_EQ(script->size(), 3u);
  EXPECT_EQ((*script)[0].at, 0u);
  EXPECT_EQ((*script)[0].command.screen, Screen::kRoom);
  EXPECT_EQ((*script)[1].at, 3000u);
  EXPECT_EQ((*script)[2].command.arrows, (std::vector<int>{1, 2}));
}

// --pos and --size make the outer rectangle {x, y, x + w, y + h}, so 10 + 1280 = 1290 and 20 + 800
// = 820. Here --screen takes the next two words into the first command.
TEST(SimOptions, CommandLine) {
  const auto options = ParseSimOptions({"--size", "1280x800", "--pos", "10,20", "--log", "g.log", "--script", "s.txt",
                                        "--screen", "dance", "ULDR", "--dpi", "unaware"});
  ASSERT_TRUE(options);
  EXPECT_EQ(options->outer, (platform::Rect{10, 20, 1290, 820}));
  EXPECT_EQ(options->logPath, "g.log");
  EXPECT_EQ(options->scriptPath, "s.txt");
  EXPECT_EQ(options->firstCommand, "screen dance ULDR");
  EXPECT_FALSE(options->dpiAware);
  EXPECT_TRUE(ParseSimOptions({"--dpi", "aware"})->dpiAware);
  // With no arguments: 1040 x 806 at the origin, the room screen, and DPI aware.
  const auto defaults = ParseSimOptions({});
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->outer, (platform::Rect{0, 0, 1040, 806}));
  EXPECT_EQ(defaults->firstCommand, "screen room");
  EXPECT_TRUE(defaults->dpiAware);
  // Rejected: a missing value, a size without "x", a zero width, a trailing "x", a wrong
  // separator, an unknown flag, and an unknown or missing DPI mode.
  for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--size"},
                                                                                   {"--size", "800"},
                                                                                   {"--size", "0x600"},
                                                                                   {"--size", "800x600x"},
                                                                                   {"--pos", "1;2"},
                                                                                   {"-x", "1"},
                                                                                   {"--dpi"},
                                                                                   {"--dpi", "system"}}) {
    EXPECT_FALSE(ParseSimOptions(bad));
  }
}

}  // namespace
