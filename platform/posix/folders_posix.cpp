#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/folders.h"

namespace platform {
namespace {

bool IsFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The names in a folder other than "." and ".."; false when it cannot be read.
bool Entries(const std::string& folder, std::vector<std::string>& names) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(dir);
  return true;
}

bool Collect(const std::string& folder, const std::string& relative, std::vector<std::string>& files) {
  std::vector<std::string> names;
  if (!Entries(folder, names)) return false;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    const std::string inside = relative.empty() ? name : relative + "/" + name;
    if (IsFolder(path)) {
      if (!Collect(path, inside, files)) return false;
    } else {
      files.push_back(inside);
    }
  }
  return true;
}

}  // namespace

bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return !path.empty();
  const std::size_t cut = path.find_last_of('/', path.size() - 2);
  if (cut != std::string::npos && cut > 0) MakeFolders(path.substr(0, cut));
  return MakeDirectory(path);
}

std::optional<std::vector<std::string>> ListFilesUnder(const std::string& folder) {
  std::vector<std::string> files;
  if (!Collect(folder, "", files)) return std::nullopt;
  std::sort(files.begin(), files.end());
  return files;
}

bool RemoveFolderTree(const std::string& path) {
  if (!IsFolder(path)) return access(path.c_str(), F_OK) != 0;
  std::vector<std::string> names;
  Entries(path, names);
  for (const std::string& name : names) {
    const std::string inside = path + "/" + name;
    if (IsFolder(inside)) {
      RemoveFolderTree(inside);
    } else {
      unlink(inside.c_str());
    }
  }
  return rmdir(path.c_str()) == 0;
}

}  // namespace platform
