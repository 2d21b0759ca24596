#include "companions/updater/folder_swap.h"

#include <algorithm>
#include <cctype>
#include <fstream>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/output_file.h"

namespace {

constexpr const char* kJobPrefix = "tavrixupdate.";

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Makes the folder a file of that path goes in.
bool MakeParent(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos || platform::MakeFolders(path.substr(0, cut));
}

// The job's own files and folders ("TavrixUpdate.*") are never a release's to replace.
bool IsJobFile(const std::string& relative) { return FoldedName(relative).rfind(kJobPrefix, 0) == 0; }

bool IsToolProgram(const SwapEntry& entry) { return FoldedName(entry.relative) == FoldedName(kToolProgram); }

}  // namespace

bool KeepsInstalledFile(const std::string& relative) {
  const std::string name = FoldedName(relative);
  return EndsWith(name, ".ini") || name == "tavroupdatetool.exe";
}

bool SwapFiles::Copy(const std::string& from, const std::string& to) {
  return platform::CopyFileReplacing(from, to) && platform::FlushFile(to);
}

// A read-only file in the place would refuse to be replaced; the one coming keeps its attributes.
bool SwapFiles::Replace(const std::string& from, const std::string& to) {
  if (platform::FileExists(to)) platform::MakeFileWritable(to);
  return platform::RenameFile(from, to);
}

bool SwapFiles::Remove(const std::string& path) { return platform::RemoveFile(path); }

bool SwapFiles::Flush(const std::string& path) { return platform::FlushFile(path); }

bool SwapFiles::Write(const std::string& path, const std::string& bytes) {
  return platform::WriteWholeFile(path, bytes) && platform::FlushFile(path);
}

SwapFiles& SystemSwapFiles() {
  static SwapFiles files;
  return files;
}

FoundSwapJournal ReadSwapJournal(const std::string& toolFolder) {
  const std::string path = toolFolder + kSwapJournal;
  if (!platform::FileExists(path)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string text(kSwapJournalLimit + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad() || text.size() > kSwapJournalLimit) return {true, std::nullopt};
  return {true, ParseSwapJournal(text)};
}

FolderSwap::FolderSwap(std::string toolFolder, SwapFiles& files)
    : toolFolder_(std::move(toolFolder)),
      releaseFolder_(toolFolder_ + kReleaseFolder + platform::kPathSeparator),
      asideFolder_(toolFolder_ + kAsideFolder + platform::kPathSeparator),
      journal_(toolFolder_ + kSwapJournal),
      files_(files) {}

bool FolderSwap::Apply() {
  if (Pending()) return false;
  auto plan = Plan();
  if (!plan) return false;
  entries_ = std::move(*plan);
  // What an earlier, finished swap left aside.
  platform::RemoveFolderTree(asideFolder_);
  if (!WriteJournal(SwapPhase::kCopying)) return false;
  if (!CopyAside() || !FlushRelease() || !WriteJournal(SwapPhase::kPlacing)) {
    Drop();
    return false;
  }
  for (const SwapEntry& entry : entries_) {
    if (!Place(entry)) {
      Undo();
      return false;
    }
  }
  if (WriteJournal(SwapPhase::kStarting)) return true;
  Undo();
  return false;
}

// Every file of the release but the kept ones, the tool's program last; nothing when one of them
// may not go in.
std::optional<std::vector<SwapEntry>> FolderSwap::Plan() const {
  const auto files = platform::ListFilesUnder(releaseFolder_);
  if (!files) return std::nullopt;
  std::vector<SwapEntry> plan;
  for (const std::string& relative : *files) {
    const std::string target = toolFolder_ + relative;
    if (KeepsInstalledFile(relative) && platform::FileExists(target)) continue;
    // A folder in the file's place is the player's, never replaced.
    if (!IsSwapPath(relative) || IsJobFile(relative) || platform::IsDirectory(target)) return std::nullopt;
    plan.push_back({relative, platform::FileExists(target)});
  }
  std::stable_partition(plan.begin(), plan.end(), [](const SwapEntry& entry) { return !IsToolProgram(entry); });
  return plan;
}

void FolderSwap::Resume(std::vector<SwapEntry> entries) { entries_ = std::move(entries); }

// Written beside and renamed over the journal, so that it is always one whole journal.
bool FolderSwap::WriteJournal(SwapPhase phase) {
  const std::string written = journal_ + ".new";
  return files_.Write(written, SwapJournalText({phase, entries_})) && files_.Replace(written, journal_);
}

bool FolderSwap::CopyAside() {
  for (const SwapEntry& entry : entries_) {
    const std::string aside = asideFolder_ + entry.relative;
    if (entry.replaces && !(MakeParent(aside) && files_.Copy(toolFolder_ + entry.relative, aside))) return false;
  }
  return true;
}

// The new files on the disk before they are renamed into place: a power cut after a rename must
// not leave a named file without its bytes.
bool FolderSwap::FlushRelease() {
  return std::all_of(entries_.begin(), entries_.end(),
                     [this](const SwapEntry& entry) { return files_.Flush(releaseFolder_ + entry.relative); });
}

bool FolderSwap::Place(const SwapEntry& entry) {
  const std::string target = toolFolder_ + entry.relative;
  return MakeParent(target) && files_.Replace(releaseFolder_ + entry.relative, target);
}

bool FolderSwap::Undo() {
  if (!WriteJournal(SwapPhase::kUndoing)) return false;
  for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
    if (!PutBack(*entry)) return false;
  }
  return Finish();
}

// A kept file goes back over whatever is in its place; a copy that is no longer aside is back
// already. A new file had no file in its place before the swap, so whatever is there goes.
bool FolderSwap::PutBack(const SwapEntry& entry) {
  const std::string target = toolFolder_ + entry.relative;
  if (entry.replaces) {
    const std::string aside = asideFolder_ + entry.relative;
    return !platform::FileExists(aside) || files_.Replace(aside, target);
  }
  return !platform::FileExists(target) || files_.Remove(target);
}

bool FolderSwap::Finish() {
  if (!Drop()) return false;
  platform::RemoveFolderTree(releaseFolder_);
  return true;
}

bool FolderSwap::Drop() {
  if (platform::FileExists(journal_) && !files_.Remove(journal_)) return false;
  platform::RemoveFolderTree(asideFolder_);
  return true;
}

bool FolderSwap::Pending() const { return platform::FileExists(journal_); }
