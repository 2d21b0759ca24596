#include "companions/updater/update_job.h"

#include <cstdlib>

#include "archive/zip_extract.h"
#include "companions/updater/folder_swap.h"
#include "companions/updater/release_check.h"
#include "platform/files.h"
#include "platform/folders.h"

namespace {

UpdateOutcome OutcomeOf(ReleaseProblem problem) {
  switch (problem) {
    case ReleaseProblem::kNone:
      return UpdateOutcome::kUpdated;
    case ReleaseProblem::kDamaged:
      return UpdateOutcome::kDamaged;
    case ReleaseProblem::kNoTool:
      return UpdateOutcome::kNoTool;
    case ReleaseProblem::kWrongBuild:
      return UpdateOutcome::kWrongBuild;
    case ReleaseProblem::kWrongDigest:
      return UpdateOutcome::kWrongDigest;
  }
  return UpdateOutcome::kDamaged;
}

// The release checked and unpacked into its own folder; the archive goes when it is bad.
UpdateOutcome PrepareRelease(const UpdateOrder& order, const std::string& archive, const std::string& release) {
  const unsigned build = static_cast<unsigned>(std::strtoul(order.version.c_str(), nullptr, 10));
  const ReleaseProblem problem = CheckRelease(archive, build, order.sha256);
  if (problem != ReleaseProblem::kNone) {
    platform::RemoveFile(archive);
    return OutcomeOf(problem);
  }
  platform::RemoveFolderTree(release);
  if (!platform::MakeFolders(release) || !ExtractZipToDir(archive, release)) {
    platform::RemoveFolderTree(release);
    platform::RemoveFile(archive);
    return UpdateOutcome::kDamaged;
  }
  return UpdateOutcome::kUpdated;
}

// With the tool gone: swap the files and start the new tool, or go back and start the old one.
UpdateOutcome Install(const UpdateOrder& order, UpdateHost& host, const std::string& release) {
  const std::string aside = order.toolFolder + kAsideFolder + platform::kPathSeparator;
  const std::string program = order.toolFolder + kToolProgram;
  platform::RemoveFolderTree(aside);
  FolderSwap swap(order.toolFolder, release, aside);
  host.Stage(UpdateStage::kReplacing);
  if (!swap.Apply()) {
    host.StartTool(program);
    return UpdateOutcome::kReplaceFailed;
  }
  host.Stage(UpdateStage::kStartingTool);
  if (!host.StartTool(program)) {
    swap.Undo();
    host.StartTool(program);
    return UpdateOutcome::kNewToolSilent;
  }
  swap.Finish();
  return UpdateOutcome::kUpdated;
}

}  // namespace

UpdateOutcome RunUpdate(const UpdateOrder& order, UpdateHost& host) {
  const std::string archive = order.toolFolder + kReleaseArchive;
  const std::string release = order.toolFolder + kReleaseFolder + platform::kPathSeparator;
  host.Stage(UpdateStage::kDownloading);
  const int downloaded = host.Download(order.downloadUrl, archive);
  if (downloaded != 0 && downloaded != 1) return UpdateOutcome::kDownloadFailed;
  host.Stage(UpdateStage::kChecking);
  const UpdateOutcome prepared = PrepareRelease(order, archive, release);
  if (prepared != UpdateOutcome::kUpdated) return prepared;
  host.Stage(UpdateStage::kWaitingForTool);
  if (!host.EndTool()) {
    platform::RemoveFolderTree(release);
    return UpdateOutcome::kToolStillRuns;
  }
  const UpdateOutcome installed = Install(order, host, release);
  platform::RemoveFolderTree(release);
  if (installed == UpdateOutcome::kUpdated) platform::RemoveFile(archive);
  return installed;
}
