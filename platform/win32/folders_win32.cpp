#include <windows.h>

#include <algorithm>

#include "platform/files.h"
#include "platform/folders.h"

namespace platform {
namespace {

bool IsFolderAttributes(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entries of a folder other than "." and ".."; false when it cannot be read.
bool Entries(const std::string& folder, std::vector<WIN32_FIND_DATAA>& entries) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    const std::string name = found.cFileName;
    if (name != "." && name != "..") entries.push_back(found);
  } while (FindNextFileA(search, &found));
  FindClose(search);
  return true;
}

bool Collect(const std::string& folder, const std::string& relative, std::vector<std::string>& files) {
  std::vector<WIN32_FIND_DATAA> entries;
  if (!Entries(folder, entries)) return false;
  for (const WIN32_FIND_DATAA& entry : entries) {
    const std::string name = entry.cFileName;
    const std::string inside = relative.empty() ? name : relative + "\\" + name;
    if (IsFolderAttributes(entry.dwFileAttributes)) {
      if (!Collect(folder + "\\" + name, inside, files)) return false;
    } else {
      files.push_back(inside);
    }
  }
  return true;
}

}  // namespace

bool MakeFolders(const std::string& path) {
  if (path.empty() || IsDirectory(path)) return !path.empty();
  const std::size_t cut = path.find_last_of("\\/", path.size() - 2);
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
  if (!IsDirectory(path)) return GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES;
  std::vector<WIN32_FIND_DATAA> entries;
  Entries(path, entries);
  for (const WIN32_FIND_DATAA& entry : entries) {
    const std::string inside = path + "\\" + entry.cFileName;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
      // A link goes, never what it points to.
      if (!RemoveDirectoryA(inside.c_str())) DeleteFileA(inside.c_str());
    } else if (IsFolderAttributes(entry.dwFileAttributes)) {
      RemoveFolderTree(inside);
    } else {
      SetFileAttributesA(inside.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(inside.c_str());
    }
  }
  return RemoveDirectoryA(path.c_str()) != 0;
}

}  // namespace platform
