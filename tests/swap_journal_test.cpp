// The swap's journal reads back as written, and any text it does not write (cut off, edited, with
// a path that leaves the folder) reads as damaged rather than as another journal.
#include <gtest/gtest.h>

#include <string>

#include "companions/updater/swap_journal.h"

namespace {

const SwapJournal kJournal{SwapPhase::kPlacing,
                           {{"tvocomm.dll", true}, {"docs\\新功能.txt", false}, {"Tavrix.exe", true}}};

TEST(SwapJournalTest, ReadsBackAsWritten) {
  EXPECT_EQ(SwapJournalText(kJournal),
            "Tavrix swap journal 1\r\n"
            "phase placing\r\n"
            "replace tvocomm.dll\r\n"
            "add docs\\新功能.txt\r\n"
            "replace Tavrix.exe\r\n"
            "end 3\r\n");
  for (const SwapPhase phase : {SwapPhase::kCopying, SwapPhase::kPlacing, SwapPhase::kStarting, SwapPhase::kUndoing}) {
    SwapJournal journal = kJournal;
    journal.phase = phase;
    EXPECT_EQ(ParseSwapJournal(SwapJournalText(journal)), journal);
  }
  const SwapJournal empty{SwapPhase::kStarting, {}};
  EXPECT_EQ(ParseSwapJournal(SwapJournalText(empty)), empty);
  std::string unixLines = SwapJournalText(kJournal);
  std::erase(unixLines, '\r');
  EXPECT_EQ(ParseSwapJournal(unixLines), kJournal) << "an editor's line ends change nothing";
}

// A journal cut at any byte never reads as a shorter one.
TEST(SwapJournalTest, ACutJournalIsDamaged) {
  const std::string text = SwapJournalText(kJournal);
  for (std::size_t size = 0; size < text.size(); ++size) {
    EXPECT_EQ(ParseSwapJournal(text.substr(0, size)), std::nullopt) << size;
  }
}

TEST(SwapJournalTest, AnythingElseIsDamaged) {
  const std::string head = "Tavrix swap journal 1\r\nphase undoing\r\n";
  const char* const texts[] = {
      "",
      "garbage\r\n",
      "Tavrix swap journal 2\r\nphase undoing\r\nend 0\r\n",
      "Tavrix swap journal 1\r\nphase finished\r\nend 0\r\n",
      "Tavrix swap journal 1\r\nend 0\r\n",
  };
  for (const char* text : texts) EXPECT_EQ(ParseSwapJournal(text), std::nullopt) << text;
  const char* const bodies[] = {
      "replace Tavrix.exe\r\nend 2\r\n",                        // an entry lost
      "replace Tavrix.exe\r\nend 1\r\nreplace x.dll\r\n",       // something after the end
      "replace Tavrix.exe\r\nend 1\r\nend 1\r\n",               // two ends
      "move Tavrix.exe\r\nend 1\r\n",                           // no such step
      "replace \r\nend 1\r\n",                                  // no file
      "replace ..\\Tavrix.exe\r\nend 1\r\n",                    // outside the folder
      "add C:\\Windows\\evil.dll\r\nend 1\r\n",                 // another drive
      "add \\Windows\\evil.dll\r\nend 1\r\n",                   // the drive's root
      "add docs\\\r\nend 1\r\n",                                // a folder
      "add a\tb.txt\r\nend 1\r\n",                              // a control character
      "replace Tavrix.exe\r\nreplace TAVRIX.EXE\r\nend 2\r\n",  // one file twice
      "replace Tavrix.exe\r\nend one\r\n",
  };
  for (const char* body : bodies) EXPECT_EQ(ParseSwapJournal(head + body), std::nullopt) << body;
}

}  // namespace
