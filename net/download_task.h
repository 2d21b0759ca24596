#pragma once
// The download dialog's task: fetch a file anew into a working file, then move it to its final
// name; and what the dialog's worker does once the task has ended.
#include <atomic>
#include <string>

#include "platform/time.h"

class CHttpDownload;

// One download per target file in the process at a time: a dialog opened again while the worker of
// a cancelled one still ends waits for it, instead of deleting and sharing its working file.
class DownloadTargetClaim {
 public:
  // Waits until no other worker downloads to `target`; gives up when `cancelled` is set first.
  DownloadTargetClaim(std::string target, const std::atomic<int>& cancelled, platform::Time& time);
  ~DownloadTargetClaim();
  DownloadTargetClaim(const DownloadTargetClaim&) = delete;
  DownloadTargetClaim& operator=(const DownloadTargetClaim&) = delete;
  // False when the wait was cancelled: the target belongs to another worker.
  bool Held() const { return held_; }

 private:
  std::string target_;
  bool held_ = false;
};

struct DownloadTaskFiles {
  std::string url;      // the scheme may be missing: the engine then uses "http://"
  std::string working;  // the engine's own working file is this name + ".down"
  std::string final;
};

// Deletes an earlier attempt's "<working>.down" so that the download starts from byte 0,
// downloads, and after a download that succeeded moves the working file to the final name
// (replacing it). The engine's result, or kDownloadCannotMove when the move failed.
int RunDownloadTask(CHttpDownload& engine, const DownloadTaskFiles& files);
// The task succeeded: the download ended done or up to date.
bool DownloadTaskSucceeded(int result);

// What the worker does after the task: show a message (none when empty) with the dialog or no
// owner, pause, close the dialog when it still exists, and end with the exit code.
struct DownloadWorkerOutcome {
  std::string message;
  unsigned pauseBeforeClose = 0;  // milliseconds
  bool close = false;
  int exitCode = 0;
};

// Success closes the dialog after 500 ms; a failure is told, then closes it; after a cancel the
// dialog is gone: only a download that had already succeeded says "...".
DownloadWorkerOutcome DownloadWorkerOutcomeFor(bool succeeded, bool cancelled);
