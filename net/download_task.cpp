/*
 * Runs one dialog download into a working file and renames it to its final name. A process-wide
 * set, guarded by a mutex, lets only one worker hold each target at a time.
 * DownloadWorkerOutcomeFor turns success and cancel into the worker's message, pause, close and
 * exit code.
 */
#include "net/download_task.h"

#include <mutex>
#include <set>

#include "net/http_download.h"
#include "platform/files.h"

namespace {

constexpr std::uint32_t kClaimPoll = 50;

std::mutex g_claimsMutex;
std::set<std::string> g_claimed;

bool TryClaim(const std::string& target) {
  std::lock_guard lock(g_claimsMutex);
  return g_claimed.insert(target).second;
}

}  // namespace

DownloadTargetClaim::DownloadTargetClaim(std::string target, const std::atomic<int>& cancelled, platform::Time& time)
    : target_(std::move(target)) {
  // Polls every 50 ms; if the wait is cancelled, held_ stays false.
  while (!(held_ = TryClaim(target_))) {
    if (cancelled != 0) return;
    time.Pause(kClaimPoll);
  }
}

DownloadTargetClaim::~DownloadTargetClaim() {
  // Only the holder erases the target, so a cancelled waiter never frees another worker's claim.
  if (!held_) return;
  std::lock_guard lock(g_claimsMutex);
  g_claimed.erase(target_);
}

int RunDownloadTask(CHttpDownload& engine, const DownloadTaskFiles& files) {
  platform::RemoveFile(files.working + ".down");
  const int result = engine.Download(files.url, files.working, 0);
  if (!DownloadTaskSucceeded(result)) return result;
  // The final file is removed first so that the rename can take its name.
  platform::RemoveFile(files.final);
  // A whole download that cannot take its name is no success: nothing could run it.
  return platform::RenameFile(files.working, files.final) ? result : kDownloadCannotMove;
}

bool DownloadTaskSucceeded(int result) { return result == kDownloadDone || result == kDownloadUpToDate; }

DownloadWorkerOutcome DownloadWorkerOutcomeFor(bool succeeded, bool cancelled) {
  // After a cancel the dialog is gone, so close is false and the exit code is 2.
  if (cancelled) return {succeeded ? "..." : "", 0, false, 2};
  if (succeeded) return {"", 500, true, 0};
  return {"下载失败！", 0, true, 1};
}
