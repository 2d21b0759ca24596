/*
 * Runs one update as a fixed sequence, and recovers one that a crash cut off. RunUpdate turns away
 * a build that is not newer, fetches the signature and then the archive through the host, and lets
 * PrepareRelease check the signature, then the contents, then unpack. Only after that does it ask
 * the tool to end and hand the files to FolderSwap through Install. StartNewTool is shared by a
 * fresh install and by recovery: the files kept aside are dropped only after the new tool
 * publishes its window, and otherwise they go back. RecoverSwap follows the journal's phase
 * through Resume.
 */
#include "companions/updater/update_job.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>

#include "archive/zip_extract.h"
#include "base/debug_trace.h"
#include "companions/updater/pe_version.h"
#include "companions/updater/release_check.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "signing/signature_check.h"
#include "signing/trusted_keys.h"

namespace {

constexpr const char* kSignatureSuffix = ".sig";
constexpr const char* kWorkingFileSuffix = ".down";

// strtoul reads only the leading digits: "10012" gives 10012, and text without digits gives 0,
// which RunUpdate turns away as not newer whenever the installed build is known.
unsigned AnnouncedBuild(const UpdateOrder& order) {
  return static_cast<unsigned>(std::strtoul(order.version.c_str(), nullptr, 10));
}

// kMalformed, kUnknownKey and kBadSignature end as one outcome; the trailing return covers a value
// outside the enum.
UpdateOutcome OutcomeOf(SignatureCheck check) {
  switch (check) {
    case SignatureCheck::kGood:
      return UpdateOutcome::kUpdated;
    case SignatureCheck::kUnsigned:
      return UpdateOutcome::kUnsigned;
    case SignatureCheck::kMalformed:
    case SignatureCheck::kUnknownKey:
    case SignatureCheck::kBadSignature:
      return UpdateOutcome::kBadSignature;
    case SignatureCheck::kWrongName:
      return UpdateOutcome::kWrongName;
    case SignatureCheck::kWrongBuild:
      return UpdateOutcome::kWrongBuild;
  }
  return UpdateOutcome::kBadSignature;
}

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

// The release's signature, over the archive's exact bytes, before anything reads the archive.
SignatureCheck CheckReleaseSignature(const UpdateOrder& order, const std::string& archive,
                                     const std::string& signature) {
  // The signature file is removed right after the check, whatever the result, so each run
  // downloads it afresh.
  const SignatureCheck check =
      CheckSignature(archive, signature, AnnouncedBuild(order), SignedFileName(order.downloadUrl), TrustedKeys());
  platform::RemoveFile(signature);
  DebugTrace("release %s: %s\n", order.downloadUrl.c_str(), SignatureCheckName(check));
  return check;
}

// The release checked and unpacked into its own folder; the archive goes when it is bad.
UpdateOutcome PrepareRelease(const UpdateOrder& order, const std::string& archive, const std::string& signature,
                             const std::string& release) {
  const SignatureCheck check = CheckReleaseSignature(order, archive, signature);
  // A release that fails its signature is deleted before any other code reads it.
  if (check != SignatureCheck::kGood) {
    platform::RemoveFile(archive);
    return OutcomeOf(check);
  }
  // The contents are read only once the signature holds.
  const ReleaseProblem problem = CheckRelease(archive, AnnouncedBuild(order), order.sha256);
  if (problem != ReleaseProblem::kNone) {
    platform::RemoveFile(archive);
    return OutcomeOf(problem);
  }
  // A release folder left by an earlier run is cleared first, so the unpacked files are exactly
  // this archive's. A failed unpack clears it again and counts as damaged.
  platform::RemoveFolderTree(release);
  if (!platform::MakeFolders(release) || !ExtractZipToDir(archive, release)) {
    platform::RemoveFolderTree(release);
    platform::RemoveFile(archive);
    return UpdateOutcome::kDamaged;
  }
  return UpdateOutcome::kUpdated;
}

// "1.2.0.10012" from the version resource of the tool in the folder; empty when it has none.
std::string InstalledVersion(const std::string& program) {
  // A program that cannot be opened gives an empty image here.
  std::ifstream in(program, std::ios::binary);
  const std::string image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto version = ReadFileVersion(image);
  if (!version) return {};
  return std::to_string(version->major) + "." + std::to_string(version->minor) + "." + std::to_string(version->patch) +
         "." + std::to_string(version->build);
}

enum class NewToolStart { kStarted, kRolledBack, kUndoFailed };

// Every new file is in: the new tool must publish its window before the files aside go; otherwise
// they go back and the old tool starts again.
NewToolStart StartNewTool(FolderSwap& swap, UpdateHost& host, const std::string& toolFolder) {
  const std::string program = toolFolder + kToolProgram;
  if (host.StartTool(program)) {
    // Finish runs only after StartTool returned true, meaning the window was published. The
    // version record is skipped when the new program yields no version text.
    swap.Finish();
    const std::string version = InstalledVersion(program);
    if (!version.empty()) host.RecordInstalledVersion(toolFolder, version);
    return NewToolStart::kStarted;
  }
  // After Undo, starting the same path runs the old program, since its files are back; that
  // start's own result is not used.
  const bool undone = swap.Undo();
  host.StartTool(program);
  return undone ? NewToolStart::kRolledBack : NewToolStart::kUndoFailed;
}

// With the tool gone: swap the files and start the new tool, or go back and start the old one.
UpdateOutcome Install(const UpdateOrder& order, UpdateHost& host, SwapFiles& files) {
  FolderSwap swap(order.toolFolder, files);
  host.Stage(UpdateStage::kReplacing);
  if (!swap.Apply()) {
    host.StartTool(order.toolFolder + kToolProgram);
    // The tool had already ended before Install, so it is started again on this failure path too;
    // a swap still pending after a failed Apply is reported as an undo that failed.
    return swap.Pending() ? UpdateOutcome::kUndoFailed : UpdateOutcome::kReplaceFailed;
  }
  host.Stage(UpdateStage::kStartingTool);
  switch (StartNewTool(swap, host, order.toolFolder)) {
    case NewToolStart::kStarted:
      return UpdateOutcome::kUpdated;
    case NewToolStart::kRolledBack:
      return UpdateOutcome::kNewToolSilent;
    case NewToolStart::kUndoFailed:
      break;
  }
  return UpdateOutcome::kUndoFailed;
}

// kCopying touched none of the tool's files, so Finish drops what was copied aside. kStarting had
// every file in, so it retries the new tool's start. kPlacing and kUndoing fall through to Undo.
Recovery Resume(FolderSwap& swap, SwapPhase phase, UpdateHost& host, const std::string& toolFolder) {
  switch (phase) {
    case SwapPhase::kCopying:
      swap.Finish();
      return Recovery::kDiscarded;
    case SwapPhase::kStarting:
      switch (StartNewTool(swap, host, toolFolder)) {
        case NewToolStart::kStarted:
          return Recovery::kFinished;
        case NewToolStart::kRolledBack:
          return Recovery::kRolledBack;
        case NewToolStart::kUndoFailed:
          return Recovery::kUndoFailed;
      }
      break;
    case SwapPhase::kPlacing:
    case SwapPhase::kUndoing:
      break;
  }
  return swap.Undo() ? Recovery::kUndone : Recovery::kUndoFailed;
}

}  // namespace

UpdateOutcome RunUpdate(const UpdateOrder& order, UpdateHost& host, SwapFiles& files) {
  const std::string archive = order.toolFolder + kReleaseArchive;
  const std::string signature = order.toolFolder + kReleaseSignature;
  const std::string release = order.toolFolder + kReleaseFolder + platform::kPathSeparator;
  // The installed build is read before anything is downloaded; when it cannot be told, any
  // announced build goes ahead.
  const std::optional<unsigned> installedBuild = InstalledToolBuild(order.toolFolder);
  if (installedBuild && AnnouncedBuild(order) <= *installedBuild) return UpdateOutcome::kNotNewer;
  host.Stage(UpdateStage::kDownloading);
  // The signature first, always afresh: without one the release is not fetched at all.
  platform::RemoveFile(signature);
  // The working file of an earlier signature download goes too, so nothing of it is left.
  platform::RemoveFile(signature + kWorkingFileSuffix);
  const int fetched = host.Download(order.downloadUrl + kSignatureSuffix, signature);
  // A result other than 0 or 1 means there is no signature. The archive and its working file are
  // then removed, so no unchecked archive remains.
  if (fetched != 0 && fetched != 1) {
    platform::RemoveFile(archive);
    platform::RemoveFile(archive + kWorkingFileSuffix);
    return UpdateOutcome::kUnsigned;
  }
  const int downloaded = host.Download(order.downloadUrl, archive);
  // Only the fresh signature goes here, since the next run fetches it again anyway.
  if (downloaded != 0 && downloaded != 1) {
    platform::RemoveFile(signature);
    return UpdateOutcome::kDownloadFailed;
  }
  host.Stage(UpdateStage::kChecking);
  const UpdateOutcome prepared = PrepareRelease(order, archive, signature, release);
  if (prepared != UpdateOutcome::kUpdated) return prepared;
  host.Stage(UpdateStage::kWaitingForTool);
  // Ending the tool comes after every step that leaves the installed files alone. If it does not
  // end, the unpacked release is dropped but the checked archive is kept.
  if (!host.EndTool()) {
    platform::RemoveFolderTree(release);
    return UpdateOutcome::kToolStillRuns;
  }
  const UpdateOutcome installed = Install(order, host, files);
  // The release folder goes whatever Install returned; the archive goes only after a complete
  // update.
  platform::RemoveFolderTree(release);
  if (installed == UpdateOutcome::kUpdated) platform::RemoveFile(archive);
  return installed;
}

Recovery RecoverSwap(const std::string& toolFolder, UpdateHost& host, SwapFiles& files) {
  const FoundSwapJournal found = ReadSwapJournal(toolFolder);
  Recovery recovery = Recovery::kNone;
  // A journal that reads back is acted on: the swap is rebuilt from its entries and its phase
  // decides. A file that exists but does not parse is only renamed aside.
  if (found.journal) {
    FolderSwap swap(toolFolder, files);
    swap.Resume(found.journal->entries);
    recovery = Resume(swap, found.journal->phase, host, toolFolder);
  } else if (found.found) {
    files.Replace(toolFolder + kSwapJournal, toolFolder + kDamagedSwapJournal);
    recovery = Recovery::kDamaged;
  }
  // kFinished and kRolledBack already started a tool inside StartNewTool; every other result,
  // kNone included, starts it here.
  if (recovery != Recovery::kFinished && recovery != Recovery::kRolledBack) host.StartTool(toolFolder + kToolProgram);
  return recovery;
}
