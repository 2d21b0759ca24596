#pragma once
// One update from the order the tool published to a running new version: download the release
// with its signature, check both, unpack it, have the tool end, swap the files, start the new tool,
// and go back to the old files when it does not publish its main window.
#include <string>

#include "companions/updater/folder_swap.h"

// What the updater knows of the release it was asked to install.
struct UpdateOrder {
  std::string version;      // "softVer": the new build number as text
  std::string downloadUrl;  // "softDownUrl": the release zip
  std::string toolFolder;   // the tool's folder, ending in a path separator
  std::string sha256;       // "softSha256" when the service announced one, else empty
};

enum class UpdateStage { kDownloading, kChecking, kWaitingForTool, kReplacing, kStartingTool };

enum class UpdateOutcome {
  kUpdated,
  kDownloadFailed,  // the release could not be fetched; its working file stays for a retry
  kNotNewer,        // the announced build is not newer than the installed tool: nothing fetched
  kUnsigned,        // no signature beside the release: it is deleted
  kBadSignature,    // not signed by the publisher's key, or changed since: it is deleted
  kWrongName,       // signed for another file (the updater, say): it is deleted
  kDamaged,         // not a whole archive, or one that does not unpack
  kNoTool,          // no tool program inside
  kWrongBuild,      // signed for, or holding a tool of, another build than announced
  kWrongDigest,     // the archive is not the one announced
  kToolStillRuns,   // the tool did not end, so nothing was replaced
  kReplaceFailed,   // a file could not be replaced; the old ones are back
  kNewToolSilent,   // the new tool did not publish its window in time; the old files are back
  kUndoFailed,      // a file could not go back: the old files stay aside for the next start
};

// What the job needs from the system and the window that shows it.
class UpdateHost {
 public:
  virtual ~UpdateHost() = default;
  virtual void Stage(UpdateStage stage) = 0;
  // The download engine's result for the URL into the file (0 downloaded, 1 already current).
  virtual int Download(const std::string& url, const std::string& path) = 0;
  // Asks the tool to end and waits for its process; true once it is gone.
  virtual bool EndTool() = 0;
  // Starts the program and waits until it publishes its main window in the instance record; false,
  // with the process ended, when it does not in time (it crashed, or hangs at its start).
  virtual bool StartTool(const std::string& program) = 0;
  // The tool in the folder is now this version ("1.2.0.10012"): the system's list of installed
  // programs says so.
  virtual void RecordInstalledVersion(const std::string& toolFolder, const std::string& version) = 0;
};

// Files of the job in the tool's folder.
constexpr const char* kReleaseArchive = "TavrixUpdate.zip";
constexpr const char* kReleaseSignature = "TavrixUpdate.zip.sig";

// Runs the whole update. Nothing in the tool's folder changes before the release passed every
// check (first its signature by the publisher for its file name and the announced build, which
// must be newer than the installed one) and unpacked whole, and the tool is started again on every
// way out after it ended.
UpdateOutcome RunUpdate(const UpdateOrder& order, UpdateHost& host, SwapFiles& files = SystemSwapFiles());

// What the updater's start found of a swap that a crash or a power cut cut off, and did about it.
enum class Recovery {
  kNone,        // no swap was cut off
  kDiscarded,   // it stopped before any file of the tool changed; what it left is gone
  kUndone,      // the old files are back
  kFinished,    // the new tool started: the update is complete
  kRolledBack,  // the new tool did not start; the old files are back
  kUndoFailed,  // a file could not go back: the journal and the files aside stay for the next start
  kDamaged,     // the journal did not read: it is set aside, and no file of the tool is touched
};

// Run by the updater at its start, before anything else, with the tool not running: finishes or
// undoes the swap the journal in the tool's folder describes, then has the tool started (the new
// tool's start is the last step of a swap that had put every file in).
Recovery RecoverSwap(const std::string& toolFolder, UpdateHost& host, SwapFiles& files = SystemSwapFiles());
