#pragma once
// Moves an unpacked release into the tool's folder with a way back: each file it replaces is
// first moved aside, installed settings files and the running updater stay as they are, and
// everything it did can be undone.
#include <string>
#include <vector>

// Settings files (".ini") and the updater's own program, which a release never replaces when the
// tool's folder already holds them.
bool KeepsInstalledFile(const std::string& relative);

class FolderSwap {
 public:
  // Three folders, each ending in a path separator.
  FolderSwap(std::string toolFolder, std::string releaseFolder, std::string asideFolder);

  // Moves the release's files into the tool's folder; on a failure undoes what it did and
  // answers false.
  bool Apply();
  // Puts the tool's folder back as it was before Apply; true when every file is back.
  bool Undo();
  // After a good update: the files kept aside and the rest of the release folder go.
  void Finish();

 private:
  struct Placed {
    std::string relative;
    bool replaced;  // an installed file was moved aside for it
  };
  bool Place(const std::string& relative);

  std::string toolFolder_;
  std::string releaseFolder_;
  std::string asideFolder_;
  std::vector<Placed> placed_;
};
