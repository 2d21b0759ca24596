#include "companions/updater/folder_swap.h"

#include <algorithm>
#include <cctype>

#include "platform/files.h"
#include "platform/folders.h"

namespace {

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Makes the folder a file of that path goes in.
bool MakeParent(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos || platform::MakeFolders(path.substr(0, cut));
}

}  // namespace

bool KeepsInstalledFile(const std::string& relative) {
  const std::string name = Lower(relative);
  return EndsWith(name, ".ini") || name == "tavroupdatetool.exe";
}

FolderSwap::FolderSwap(std::string toolFolder, std::string releaseFolder, std::string asideFolder)
    : toolFolder_(std::move(toolFolder)),
      releaseFolder_(std::move(releaseFolder)),
      asideFolder_(std::move(asideFolder)) {}

bool FolderSwap::Apply() {
  const auto files = platform::ListFilesUnder(releaseFolder_);
  if (!files) return false;
  for (const std::string& relative : *files) {
    if (KeepsInstalledFile(relative) && platform::FileExists(toolFolder_ + relative)) continue;
    if (!Place(relative)) {
      Undo();
      return false;
    }
  }
  return true;
}

// One file into place, the installed one moved aside first.
bool FolderSwap::Place(const std::string& relative) {
  const std::string target = toolFolder_ + relative;
  const std::string aside = asideFolder_ + relative;
  // A folder in the file's place is the player's, never moved aside and deleted with the old files.
  if (platform::IsDirectory(target)) return false;
  const bool replaced = platform::FileExists(target);
  if (replaced && !(MakeParent(aside) && platform::RenameFile(target, aside))) return false;
  if (!MakeParent(target) || !platform::RenameFile(releaseFolder_ + relative, target)) {
    if (replaced) platform::RenameFile(aside, target);
    return false;
  }
  placed_.push_back({relative, replaced});
  return true;
}

bool FolderSwap::Undo() {
  bool whole = true;
  for (auto placed = placed_.rbegin(); placed != placed_.rend(); ++placed) {
    const std::string target = toolFolder_ + placed->relative;
    whole = platform::RenameFile(target, releaseFolder_ + placed->relative) && whole;
    if (placed->replaced) whole = platform::RenameFile(asideFolder_ + placed->relative, target) && whole;
  }
  placed_.clear();
  return whole;
}

void FolderSwap::Finish() {
  platform::RemoveFolderTree(asideFolder_);
  platform::RemoveFolderTree(releaseFolder_);
  placed_.clear();
}
