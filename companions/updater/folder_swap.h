#pragma once
// Moves an unpacked release into the tool's folder with a way back that survives a crash or a
// power cut. Each installed file it replaces is first copied aside, then the new file is renamed
// over it in one step, so the folder never lacks a file, the tool's program least of all; the tool's
// program goes in last and comes back first. A journal in the tool's folder, written before each
// step, lets the next start finish or undo a swap that was cut off. Installed settings files and
// the running updater stay as they are.
#include <optional>
#include <string>
#include <vector>

#include "companions/updater/swap_journal.h"

// The job's own names in the tool's folder.
constexpr const char* kReleaseFolder = "TavrixUpdate.new";
constexpr const char* kAsideFolder = "TavrixUpdate.old";
constexpr const char* kToolProgram = "Tavrix.exe";

// Settings files (".ini") and the updater's own program, which a release never replaces when the
// tool's folder already holds them.
bool KeepsInstalledFile(const std::string& relative);

// The changes a swap makes to files, one call per step: the system's own. A test derives from it
// to stop a swap after any step, as a crash would, or to make a step fail.
class SwapFiles {
 public:
  virtual ~SwapFiles() = default;
  // Copies the file over `to` and flushes the copy to the disk.
  virtual bool Copy(const std::string& from, const std::string& to);
  // Renames `from` over `to` in one step.
  virtual bool Replace(const std::string& from, const std::string& to);
  virtual bool Remove(const std::string& path);
  virtual bool Flush(const std::string& path);
  // Writes the bytes as the whole file and flushes them to the disk.
  virtual bool Write(const std::string& path, const std::string& bytes);
};

SwapFiles& SystemSwapFiles();

// A journal in the tool's folder: `found` without a `journal` when it does not read.
struct FoundSwapJournal {
  bool found = false;
  std::optional<SwapJournal> journal;
};
FoundSwapJournal ReadSwapJournal(const std::string& toolFolder);

class FolderSwap {
 public:
  // The tool's folder, ending in a path separator; the release is in its kReleaseFolder.
  explicit FolderSwap(std::string toolFolder, SwapFiles& files = SystemSwapFiles());

  // Puts the release's files in and leaves the journal saying the new tool is to start. Refused,
  // with nothing changed, while the journal of an earlier swap is there or where a folder stands in
  // a file's place. On a failure undoes what it did and answers false.
  bool Apply();
  // Takes up the swap a journal describes.
  void Resume(std::vector<SwapEntry> entries);
  // Puts the files kept aside back and takes the new ones out, the tool's program first. It stops
  // at the first file that cannot go back, keeping the journal and the aside folder for the next
  // start; true when every file is back and the swap is finished.
  bool Undo();
  // The journal goes, then the aside folder and what is left of the release folder: after the new
  // tool started, after a whole undo, or when no file of the tool was changed yet. False, with
  // everything kept, when the journal could not go.
  bool Finish();
  // A journal is left: the next start goes on with it.
  bool Pending() const;

 private:
  std::optional<std::vector<SwapEntry>> Plan() const;
  bool WriteJournal(SwapPhase phase);
  bool CopyAside();
  bool FlushRelease();
  bool Place(const SwapEntry& entry);
  bool PutBack(const SwapEntry& entry);
  // The journal goes, then the aside folder; the aside folder stays while the journal does.
  bool Drop();

  std::string toolFolder_;
  std::string releaseFolder_;
  std::string asideFolder_;
  std::string journal_;
  SwapFiles& files_;
  std::vector<SwapEntry> entries_;
};
