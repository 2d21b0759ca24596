#include "net/download_task.h"

#include "net/http_download.h"
#include "platform/files.h"

std::atomic<int> g_bDownloadCancelled{0};

int RunDownloadTask(CHttpDownload& engine, const DownloadTaskFiles& files) {
  platform::RemoveFile(files.working + ".down");
  const int result = engine.Download(files.url, files.working, 0);
  if (!DownloadTaskSucceeded(result)) return result;
  platform::RemoveFile(files.final);
  // A whole download that cannot take its name is no success: nothing could run it.
  return platform::RenameFile(files.working, files.final) ? result : kDownloadCannotMove;
}

bool DownloadTaskSucceeded(int result) { return result == kDownloadDone || result == kDownloadUpToDate; }

DownloadWorkerOutcome DownloadWorkerOutcomeFor(bool succeeded, bool cancelled) {
  if (cancelled) return {succeeded ? "..." : "", 0, false, 2};
  if (succeeded) return {"", 500, true, 0};
  return {"下载失败！", 0, true, 1};
}
