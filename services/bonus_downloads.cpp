/*
 * Runs the two bonus downloads through CHttpDownload, using the environment's proxy and sending
 * progress to the panel. The café archive is saved beside the tool, extracted with ZipLimits that
 * allow the café folder only, checked for the client program, and deleted in every case. The
 * installer is saved, started once whole, and its process handle closed.
 */
#include "services/bonus_downloads.h"

#include "archive/zip_extract.h"
#include "base/debug_trace.h"
#include "net/http_proxy.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "services/run_program.h"

namespace {

// Passed as all three user values of SetNotify.
constexpr std::uint32_t kNoUserValue = 0xFFFFFFFF;

void NotifyPanel(CHttpDownload& engine, platform::MessageTarget& panel, unsigned message) {
  engine.SetNotify(&panel, message, kNoUserValue, kNoUserValue, kNoUserValue, 1);
}

// The archive's folder beside the tool, made afresh; false, and no folder, unless the client is whole.
bool UnpackCafeClient(const std::string& archive, const std::string& appPath) {
  const std::string folder = appPath + kCafeFolder;
  // Leftovers of an earlier attempt are removed, so old files cannot mix into the fresh client.
  platform::RemoveFolderTree(folder);
  ZipLimits limits;
  limits.topFolder = kCafeFolder;
  const std::string client = CafeClientPath(appPath);
  // Success needs the extraction to succeed and the client path to be a file, not a folder.
  if (ExtractZipToDir(archive, appPath, limits) && platform::FileExists(client) && !platform::IsDirectory(client)) {
    return true;
  }
  // A partial extraction is removed, so no half client stays behind.
  platform::RemoveFolderTree(folder);
  return false;
}

}  // namespace

std::string CafeClientPath(const std::string& appPath) {
  return appPath + kCafeFolder + platform::kPathSeparator + kCafeProcess;
}

CafeDownloadOutcome CafeDownloadProc(CHttpDownload& engine, platform::MessageTarget& panel, const std::string& url,
                                     const std::string& appPath) {
  const std::string archive = appPath + kCafeArchive;
  // Any earlier file of that name is removed, so a failed download leaves no stale archive to
  // unpack.
  platform::RemoveFile(archive);
  UseEnvironmentProxy(engine);
  NotifyPanel(engine, panel, WM_CAFE_PROGRESS);
  CafeDownloadOutcome outcome = CafeDownloadOutcome::kDownloadFailed;
  if (engine.Download(url, archive, 1) == kDownloadDone) {
    // The outcome stays kDownloadFailed unless the engine reports kDownloadDone.
    outcome = UnpackCafeClient(archive, appPath) ? CafeDownloadOutcome::kUnpacked : CafeDownloadOutcome::kUnpackFailed;
    DebugTrace("%s", archive.c_str());
    DebugTrace("%s", appPath.c_str());
  }
  platform::RemoveFile(archive);
  return outcome;
}

int PcManagerDownloadProc(platform::MessageTarget& panel, platform::Processes& processes, const std::string& url,
                          const std::string& appPath) {
  const std::string installer = appPath + kPcManagerInstaller;
  platform::RemoveFile(installer);
  CHttpDownload engine;
  UseEnvironmentProxy(engine);
  NotifyPanel(engine, panel, WM_PCMGR_PROGRESS);
  const int result = engine.Download(url, installer, 0);
  if (result == kDownloadDone) {
    std::uintptr_t process = 0;
    // Runs only after a complete download; the handle is closed at once, so the installer runs on
    // unwatched.
    RunProgram(processes, installer, process, "");
    processes.CloseHandle(process);
  }
  return result;
}
