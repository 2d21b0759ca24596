// The download dialog's task against the test service: the file moved into place, every run from
// byte 0, failures and stops leaving the final file alone; and the worker's outcome.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "net/download_task.h"
#include "net/http_download.h"
#include "platform/files.h"
#include "tests/net/net_peers.h"
#include "tests/net/recorders.h"
#include "tests/temp_dir.h"
#include "tools/testservice/body_pattern.h"

namespace {

// 12000 patterned bytes, the body the tests expect /files/data.bin to deliver.
const std::string kTaskData = testservice::PatternBytes(0, 12000);

class DownloadTask : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
    engine.m_dwBlockPause = 0;
  }

  // The task downloads into setup.exe.temp and then moves the file to setup.exe. The engine itself
  // writes under that working name plus ".down".
  int Run(const std::string& path) {
    return RunDownloadTask(engine, {ServiceUrl(path), dir.File("setup.exe.temp"), dir.File("setup.exe")});
  }
  std::string Working() const { return dir.File("setup.exe.temp"); }
  std::string EngineWorking() const { return Working() + ".down"; }
  std::string Final() const { return dir.File("setup.exe"); }

  TempDir dir;
  PauseLog time;
  CHttpDownload engine{time};
};

// An older final file is replaced, and neither working name remains afterwards.
TEST_F(DownloadTask, SuccessReplacesTheFinalFile) {
  WriteBytes(Final(), "an older setup program");
  EXPECT_EQ(Run("/files/data.bin"), kDownloadDone);
  EXPECT_EQ(ReadBytes(Final()), kTaskData);
  EXPECT_FALSE(platform::FileExists(Working()));
  EXPECT_FALSE(platform::FileExists(EngineWorking()));
}

// A directory occupying the final name makes the move fail. The result is kDownloadCannotMove, and
// the complete body stays under the working name.
TEST_F(DownloadTask, AWholeDownloadThatCannotTakeItsNameFails) {
  ASSERT_TRUE(platform::MakeDirectory(Final()));
  const int result = Run("/files/data.bin");
  EXPECT_EQ(result, kDownloadCannotMove);
  EXPECT_FALSE(DownloadTaskSucceeded(result));
  EXPECT_EQ(ReadBytes(Working()), kTaskData) << "the whole download stays under its working name";
}

// A resumable route without validators: the engine would append to an earlier attempt's bytes.
TEST_F(DownloadTask, AnEarlierAttemptIsNotResumed) {
  // 5000 stale bytes sit where the engine would resume. m_bResumed is 0 and the final file equals
  // exactly the 12000 expected bytes, so the stale bytes were not prepended.
  WriteBytes(EngineWorking(), std::string(5000, 'x'));
  EXPECT_EQ(Run("/files/data.bin"), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(ReadBytes(Final()), kTaskData);
}

TEST_F(DownloadTask, AFailedDownloadLeavesTheFinalFileAndTheAttempt) {
  WriteBytes(Final(), "an older setup program");
  // A 404 counts as hopeless, not as success, and leaves the older final file unchanged.
  const int result = Run("/status/not-found");
  EXPECT_EQ(result, kDownloadHopeless);
  EXPECT_FALSE(DownloadTaskSucceeded(result));
  EXPECT_EQ(ReadBytes(Final()), "an older setup program");

  ProgressLog progress;
  // The stop comes once 5000 bytes are in, on a route that stalls mid-body. The engine's working
  // file keeps exactly those 5000 bytes.
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done >= 5000) engine.Stop();
  };
  engine.SetNotify(&progress, 0x0D64, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 1);
  EXPECT_EQ(Run("/stall-body/task/setup.exe"), kDownloadStopped);
  EXPECT_EQ(ReadBytes(EngineWorking()), kTaskData.substr(0, 5000)) << "the partial working file stays";
  EXPECT_EQ(ReadBytes(Final()), "an older setup program");
}

TEST(DownloadTaskResult, DoneAndUpToDateSucceed) {
  // The loop assumes the result codes run contiguously from kDownloadDone to kDownloadCannotMove.
  // Of these, only done and up-to-date count as success.
  for (int result = kDownloadDone; result <= kDownloadCannotMove; ++result) {
    EXPECT_EQ(DownloadTaskSucceeded(result), result == kDownloadDone || result == kDownloadUpToDate) << result;
  }
}

struct OutcomeCase {
  bool succeeded;
  bool cancelled;
  const char* message;
  unsigned pause;
  bool close;
  int exitCode;
};

// A success closes after a 500 pause with exit code 0. A failure shows its message and closes at
// once with exit code 1. A cancel never closes and exits with code 2, whether or not the download
// succeeded.
TEST(DownloadWorker, OutcomeBySuccessAndCancel) {
  const OutcomeCase cases[] = {
      {true, false, "", 500, true, 0},
      {false, false, "下载失败！", 0, true, 1},
      {true, true, "...", 0, false, 2},
      {false, true, "", 0, false, 2},
  };
  for (const OutcomeCase& c : cases) {
    const DownloadWorkerOutcome outcome = DownloadWorkerOutcomeFor(c.succeeded, c.cancelled);
    const std::string name = std::to_string(c.succeeded) + "/" + std::to_string(c.cancelled);
    EXPECT_EQ(outcome.message, c.message) << name;
    EXPECT_EQ(outcome.pauseBeforeClose, c.pause) << name;
    EXPECT_EQ(outcome.close, c.close) << name;
    EXPECT_EQ(outcome.exitCode, c.exitCode) << name;
  }
}

// A time whose pauses run an action after a number of them, then count on.
class ActingTime : public platform::Time {
 public:
  // With after set to 0, the action never runs, because the pause count starts at 1.
  ActingTime(int after, std::function<void()> action) : after_(after), action_(std::move(action)) {}
  // The action runs on exactly the after-th pause. Later pauses only add to the count.
  void Pause(std::uint32_t) override {
    if (++pauses == after_) action_();
  }
  // The clock never advances, so a wait can end only through an action run from Pause.
  std::uint64_t NowMilliseconds() override { return 0; }
  int pauses = 0;

 private:
  int after_;
  std::function<void()> action_;
};

// A dialog opened again while the cancelled one's worker still downloads waits for that worker;
// cancelled while it waits, it gives up without touching the target.
TEST(DownloadTargetClaim, OneWorkerPerTargetAtATime) {
  // The first claim is held from the start. The second claim on the same target waits until its
  // third pause releases the first. A claim on a different target is held at once. The third claim
  // gives up when its cancel flag is set at its second pause.
  std::atomic<int> notCancelled{0};
  ActingTime unused(0, [] {});
  auto first = std::make_unique<DownloadTargetClaim>("C:\\Tavrix\\setup.exe.temp", notCancelled, unused);
  ASSERT_TRUE(first->Held());
  {
    ActingTime time(3, [&] { first.reset(); });
    const DownloadTargetClaim second("C:\\Tavrix\\setup.exe.temp", notCancelled, time);
    EXPECT_TRUE(second.Held());
    EXPECT_EQ(time.pauses, 3) << "it waited for the first worker";
    const DownloadTargetClaim other("C:\\Tavrix\\other.temp", notCancelled, unused);
    EXPECT_TRUE(other.Held()) << "another target is free";

    std::atomic<int> cancelled{0};
    ActingTime cancelling(2, [&] { cancelled = 1; });
    const DownloadTargetClaim third("C:\\Tavrix\\setup.exe.temp", cancelled, cancelling);
    EXPECT_FALSE(third.Held());
    EXPECT_EQ(cancelling.pauses, 2);
  }
  // Holding again succeeds only after second goes out of scope. The cancelled third, which never
  // held the target, released nothing.
  const DownloadTargetClaim again("C:\\Tavrix\\setup.exe.temp", notCancelled, unused);
  EXPECT_TRUE(again.Held()) << "released with its holder, not by the cancelled waiter";
}

}  // namespace
