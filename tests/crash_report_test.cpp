// What a crash leaves for the player and the developers: the files' names, the report's text with
// the last traces, and the notice naming where they are.
#include <gtest/gtest.h>

#include <string>

#include "app/crash_report.h"
#include "base/debug_trace.h"
#include "base/trace_history.h"

namespace {

// A fixed local time. tm_year counts from 1900 and tm_mon from zero, so the 11 here appears as 12
// in the file stem and in the report's Time line.
std::tm Moment() {
  std::tm time{};
  time.tm_year = 2026 - 1900;
  time.tm_mon = 11;
  time.tm_mday = 3;
  time.tm_hour = 9;
  time.tm_min = 5;
  time.tm_sec = 7;
  return time;
}

TEST(CrashReportTest, FilesAreNamedAfterTheMoment) {
  EXPECT_EQ(CrashFileStem(Moment()), "Tavrix-crash-20261203-090507");
}

// One exception code and the module its address fell in. expected lists substrings that must
// appear in the report, and absent lists substrings that must not.
struct ReportCase {
  std::uint32_t code;
  std::string module;
  std::vector<std::string> expected;
  std::vector<std::string> absent;
};

TEST(CrashReportTest, TheTextNamesVersionTimeExceptionAndTraces) {
  // The cases cover four kinds of code. A named code with a module shows the address with its
  // module offset, and a named code without a module has no offset part. An unnamed code gets no
  // parenthesised name, and the termination code's text has no Address line at all.
  const ReportCase cases[] = {
      {0xC0000005,
       "Tavrix.exe",
       {"Exception: 0xC0000005 (access violation)\r\n", "Address: 0x7FF61234ABCD (Tavrix.exe + 0x1234ABCD)\r\n"},
       {}},
      {0xC00000FD, "", {"Exception: 0xC00000FD (stack overflow)\r\n", "Address: 0x7FF61234ABCD\r\n"}, {"+ 0x"}},
      {0xE0434352, "", {"Exception: 0xE0434352\r\n"}, {"(access"}},
      {kTerminationCode, "", {"Exception: 0x00000000 (C++ termination (an exception nobody caught))\r\n"}, {"Address"}},
  };
  for (const ReportCase& c : cases) {
    CrashFacts facts;
    facts.version = "1.2.0.10011";
    facts.localTime = Moment();
    facts.code = c.code;
    facts.address = 0x7FF61234ABCD;
    facts.module = c.module;
    facts.moduleOffset = 0x1234ABCD;
    facts.thread = 412;
    facts.traces = {"first trace", "last trace"};
    const std::string text = CrashReportText(facts);
    // rfind with position 0 can only match at the start, so this checks that the report opens with
    // the title, version and time lines.
    EXPECT_EQ(text.rfind("Tavrix crash report\r\nVersion: 1.2.0.10011\r\nTime: 2026-12-03 09:05:07\r\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("Thread: 412\r\n"), std::string::npos);
    EXPECT_NE(text.find("  first trace\r\n  last trace\r\n"), std::string::npos);
    for (const std::string& part : c.expected) EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    for (const std::string& part : c.absent) EXPECT_EQ(text.find(part), std::string::npos) << part << "\n" << text;
  }
  // Even with every fact left at its default, the text must still contain the (none) marker.
  EXPECT_NE(CrashReportText(CrashFacts{}).find("(none)"), std::string::npos);
}

// The player is asked to send the report: its traces keep what happened, not who it happened to.
TEST(CrashReportTest, TheTracesLeaveOutWhatNamesThePlayer) {
  // The traces mix an account and password in a query string, a user folder in a path, a private
  // network address and a mail address. The report must drop each of these while keeping the text
  // around them that says what happened.
  CrashFacts facts;
  facts.traces = {"GET http://www.example.com/cafe?account=20261213&psw=hunter22",
                  "saved C:\\Users\\wanglei\\Desktop\\Tavrix\\Config.ini", "peer 192.168.1.23 refused",
                  "mail from lei.wang@example.com"};
  const std::string text = CrashReportText(facts);
  for (const char* secret : {"20261213", "hunter22", "wanglei", "192.168.1.23", "lei.wang@example.com"}) {
    EXPECT_EQ(text.find(secret), std::string::npos) << secret << "\n" << text;
  }
  for (const char* kept : {"GET http://www.example.com/cafe", "Desktop\\Tavrix\\Config.ini", "refused"}) {
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  }
}

TEST(CrashReportTest, TheNoticeNamesTheFolderAndTheFilesWritten) {
  const std::string both =
      CrashNoticeText("C:\\Games\\Tavrix\\", {"Tavrix-crash-20261203-090507.dmp", "Tavrix-crash-20261203-090507.txt"});
  // The folder comes first, then each file written on its own line, in the order given.
  EXPECT_NE(both.find("C:\\Games\\Tavrix\\\r\nTavrix-crash-20261203-090507.dmp\r\nTavrix-crash-20261203-090507.txt"),
            std::string::npos);
  const std::string text = CrashNoticeText("C:\\Games\\Tavrix\\", {"Tavrix-crash-20261203-090507.txt"});
  EXPECT_EQ(text.find(".dmp"), std::string::npos) << "a dump that was not written is not named";
  // With no file written, the notice names no file but still names the folder and carries the
  // could-not-save sentence.
  const std::string none = CrashNoticeText("C:\\Games\\Tavrix\\", {});
  EXPECT_EQ(none.find("Tavrix-crash"), std::string::npos);
  EXPECT_NE(none.find("没能保存"), std::string::npos);
  EXPECT_NE(none.find("C:\\Games\\Tavrix\\"), std::string::npos);
}

// Forty short traces and one long one more than fill the history. Only the last
// kTraceHistoryLength remain, oldest first: race 41 minus that length up to race 39, then the long
// trace. The 600-character trace is cut to one character fewer than kDebugTraceBuffer.
TEST(TraceHistoryTest, KeepsTheLastTracesInOrderAsTracedAndCut) {
  for (int i = 0; i < 40; ++i) DebugTrace("race %d", i);
  DebugTrace("%s", std::string(600, 'x').c_str());
  const std::vector<std::string> traces = RecentTraces();
  ASSERT_EQ(traces.size(), kTraceHistoryLength);
  EXPECT_EQ(traces.front(), "race " + std::to_string(41 - kTraceHistoryLength));
  EXPECT_EQ(traces[traces.size() - 2], "race 39");
  EXPECT_EQ(traces.back(), std::string(kDebugTraceBuffer - 1, 'x'));
}

}  // namespace
