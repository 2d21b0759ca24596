// A swap cut off after any step, as a crash or a power cut cuts it, is finished or undone by the
// next start, even when that start is cut off in turn: the tool's folder holds a whole Tavrix.exe
// at every step and ends either as it was or with the whole release. A damaged journal changes no
// file of the tool, and an undo that cannot put a file back keeps the files aside for the next start.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "companions/updater/update_job.h"
#include "platform/files.h"
#include "tests/update_job_fixture.h"

namespace {

struct Crash {};

// The system's file steps, cut off before step `limit` as a crash would cut them; `check` runs after
// each step.
class CutFiles : public SwapFiles {
 public:
  CutFiles(int limit, std::function<void()> check) : limit_(limit), check_(std::move(check)) {}

  bool Copy(const std::string& from, const std::string& to) override {
    return Step([&] { return SwapFiles::Copy(from, to); });
  }
  bool Replace(const std::string& from, const std::string& to) override {
    return Step([&] { return SwapFiles::Replace(from, to); });
  }
  bool Remove(const std::string& path) override {
    return Step([&] { return SwapFiles::Remove(path); });
  }
  bool Flush(const std::string& path) override {
    return Step([&] { return SwapFiles::Flush(path); });
  }
  bool Write(const std::string& path, const std::string& bytes) override {
    return Step([&] { return SwapFiles::Write(path, bytes); });
  }

 private:
  bool Step(const std::function<bool()>& step) {
    if (taken_ == limit_) throw Crash{};
    ++taken_;
    const bool done = step();
    check_();
    return done;
  }

  int limit_;
  int taken_ = 0;
  std::function<void()> check_;
};

// The system's file steps, but the file kept aside for `refused` cannot go back over it.
class RefusingFiles : public SwapFiles {
 public:
  explicit RefusingFiles(std::string refused) : refused_(std::move(refused)) {}
  bool Replace(const std::string& from, const std::string& to) override {
    if (to == refused_ && from.find(kAsideFolder) != std::string::npos) return false;
    return SwapFiles::Replace(from, to);
  }

 private:
  std::string refused_;
};

// The files of the tool, without the update job's own.
Snapshot ToolFiles(const TempDir& dir) {
  Snapshot files = FilesOf(dir);
  std::erase_if(files, [](const auto& file) { return file.first.rfind("TavrixUpdate.", 0) == 0; });
  return files;
}

bool Exists(const TempDir& dir, const std::string& name) { return platform::FileExists(dir.File(name)); }

class SwapRecoveryTest : public testing::Test {
 protected:
  SwapRecoveryTest() {
    const TempDir dir;
    InstallOldTool(dir);
    old_ = ToolFiles(dir);
    ScriptedHost host(dir.File(kToolProgram));
    host.archive = archive_;
    host.signature = signature_;
    EXPECT_EQ(RunUpdateIn(dir, host), UpdateOutcome::kUpdated);
    updated_ = ToolFiles(dir);
  }

  // A whole tool, the old or the new one, is in the folder.
  void ExpectWholeTool(const TempDir& dir) const {
    const std::string tool = ReadBytes(dir.File(kToolProgram)).value_or("missing");
    EXPECT_TRUE(tool == old_.at(kToolProgram) || tool == updated_.at(kToolProgram)) << "a whole tool's program";
  }

  // The update in the folder, cut off after `steps` file steps; false when it ran to its end.
  bool RunCut(const TempDir& dir, int steps, bool newToolStarts) const {
    ScriptedHost host(dir.File(kToolProgram));
    host.archive = archive_;
    host.signature = signature_;
    host.windowShows = {newToolStarts};
    CutFiles files(steps, [&] { ExpectWholeTool(dir); });
    try {
      RunUpdateIn(dir, host, files);
    } catch (const Crash&) {
      return true;
    }
    return false;
  }

  // The next start's recovery, cut off after `steps` file steps; its outcome when it ran to its end.
  std::optional<Recovery> RecoverCut(const TempDir& dir, int steps, bool newToolStarts) const {
    ScriptedHost host(dir.File(kToolProgram));
    host.windowShows = {newToolStarts};
    CutFiles files(steps, [&] { ExpectWholeTool(dir); });
    try {
      return RecoverSwap(dir.Prefix(), host, files);
    } catch (const Crash&) {
      return std::nullopt;
    }
  }

  const std::string archive_ = ZipOf(Release(10012));
  const std::string signature_ = SignatureOf(archive_);
  Snapshot old_;
  Snapshot updated_;
};

TEST_F(SwapRecoveryTest, EveryCutSwapIsFinishedOrUndoneByTheNextStart) {
  for (const bool newToolStarts : {true, false}) {
    bool cut = true;
    for (int steps = 0; cut; ++steps) {
      // The next start is cut off in turn after each of its steps, then started again.
      std::optional<Recovery> first;
      for (int recoverySteps = 0; cut && !first; ++recoverySteps) {
        SCOPED_TRACE("new tool starts " + std::to_string(newToolStarts) + ", update cut after " +
                     std::to_string(steps) + " steps, recovery after " + std::to_string(recoverySteps));
        const TempDir dir;
        InstallOldTool(dir);
        cut = RunCut(dir, steps, newToolStarts);
        if (!cut) break;
        first = RecoverCut(dir, recoverySteps, newToolStarts);
        ScriptedHost host(dir.File(kToolProgram));
        host.windowShows = {newToolStarts};
        const Recovery last = RecoverSwap(dir.Prefix(), host);
        const bool finished = last == Recovery::kFinished || first == Recovery::kFinished;
        EXPECT_EQ(ToolFiles(dir), finished ? updated_ : old_);
        EXPECT_TRUE(newToolStarts || !finished) << "a new tool that does not start never stays";
        EXPECT_FALSE(Exists(dir, kSwapJournal));
        EXPECT_FALSE(Exists(dir, kAsideFolder));
        ASSERT_FALSE(host.started.empty()) << "the next start has the tool started";
        EXPECT_EQ(host.started.back(), ReadBytes(dir.File(kToolProgram))) << "the tool in the folder runs";
      }
    }
  }
}

// A journal that does not read touches no file of the tool: it is set aside as it was, the files
// aside stay, and a journal naming a file outside the folder reaches nothing there.
TEST_F(SwapRecoveryTest, ADamagedJournalChangesNothing) {
  const TempDir outside;
  WriteBytes(outside.File("victim.txt"), "not the tool's");
  const std::string escape = ".." + kSep + outside.Path().filename().string() + kSep + "victim.txt";
  const std::string damaged[] = {
      "garbage",
      SwapJournalText({SwapPhase::kPlacing, {{"tvocomm.dll", true}, {"Tavrix.exe", true}}}).substr(0, 60),
      "Tavrix swap journal 1\r\nphase undoing\r\nadd " + escape + "\r\nend 1\r\n",
      std::string(kSwapJournalLimit + 1, '\n'),
  };
  for (const std::string& journal : damaged) {
    SCOPED_TRACE(journal.substr(0, 40));
    const TempDir dir;
    InstallOldTool(dir);
    ASSERT_TRUE(RunCut(dir, 12, false)) << "cut off with some new files in";
    WriteBytes(dir.File(kSwapJournal), journal);
    Snapshot before = FilesOf(dir);
    before[kDamagedSwapJournal] = before.at(kSwapJournal);
    before.erase(kSwapJournal);
    ScriptedHost host(dir.File(kToolProgram));
    EXPECT_EQ(RecoverSwap(dir.Prefix(), host), Recovery::kDamaged);
    EXPECT_EQ(FilesOf(dir), before);
    EXPECT_EQ(ReadBytes(outside.File("victim.txt")), std::string("not the tool's"));
    EXPECT_EQ(host.started.size(), 1u) << "the tool starts as it is";
  }
}

// The new tool does not start and a file kept aside cannot go back: the undo stops there, and the
// journal and the files aside stay through another update, which is refused, until the next start
// puts everything back. The tool's program goes back first, so refusing it leaves the whole release.
TEST_F(SwapRecoveryTest, AFailedUndoKeepsTheFilesAside) {
  for (const std::string refused : {"Tavrix.exe", "tvocomm.dll"}) {
    SCOPED_TRACE(refused);
    const TempDir dir;
    InstallOldTool(dir);
    ScriptedHost host(dir.File(kToolProgram));
    host.archive = archive_;
    host.signature = signature_;
    host.windowShows = {false};
    RefusingFiles files(dir.File(refused));
    EXPECT_EQ(RunUpdateIn(dir, host, files), UpdateOutcome::kUndoFailed);
    EXPECT_EQ(ReadBytes(dir.File(kAsideFolder + kSep + refused)), old_.at(refused)) << "the old file is kept aside";
    EXPECT_EQ(ReadBytes(dir.File(refused)), updated_.at(refused));
    if (refused == kToolProgram) {
      EXPECT_EQ(ToolFiles(dir), updated_) << "nothing else went back";
    }
    const auto journal = ReadSwapJournal(dir.Prefix()).journal;
    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->phase, SwapPhase::kUndoing);
    EXPECT_EQ(host.started.size(), 2u) << "the tool in the folder is started again";

    const Snapshot stuck = FilesOf(dir);
    ScriptedHost again(dir.File(kToolProgram));
    again.archive = archive_;
    again.signature = signature_;
    // With the new tool left in place the release is no longer newer; otherwise the journal refuses it.
    EXPECT_EQ(RunUpdateIn(dir, again), refused == kToolProgram ? UpdateOutcome::kNotNewer : UpdateOutcome::kUndoFailed);
    EXPECT_EQ(FilesOf(dir), stuck) << "another update never clears the files aside";

    ScriptedHost next(dir.File(kToolProgram));
    EXPECT_EQ(RecoverSwap(dir.Prefix(), next), Recovery::kUndone);
    EXPECT_EQ(ToolFiles(dir), old_);
    EXPECT_FALSE(Exists(dir, kAsideFolder));
    EXPECT_FALSE(Exists(dir, kSwapJournal));
    EXPECT_EQ(next.started, std::vector<std::string>{old_.at(kToolProgram)});
  }
}

// Without a journal the updater's recovery start only has the tool started.
TEST_F(SwapRecoveryTest, NoJournalStartsTheTool) {
  const TempDir dir;
  InstallOldTool(dir);
  ScriptedHost host(dir.File(kToolProgram));
  EXPECT_EQ(RecoverSwap(dir.Prefix(), host), Recovery::kNone);
  EXPECT_EQ(ToolFiles(dir), old_);
  EXPECT_EQ(host.started, std::vector<std::string>{old_.at(kToolProgram)});
}

}  // namespace
