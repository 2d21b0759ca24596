#pragma once
// The download dialog's task: fetch a file anew into a working file, then move it to its final
// name; and what the dialog's worker does once the task has ended.
#include <atomic>
#include <string>

class CHttpDownload;

// Set by the download dialog's close button; cleared by the dialog's opener before it shows it.
extern std::atomic<int> g_bDownloadCancelled;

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
