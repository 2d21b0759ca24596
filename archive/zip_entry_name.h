#pragma once
// The check of an entry name read from a zip archive, before anything of the entry is written.
#include <string>
#include <string_view>
#include <vector>

// A safe entry name taken apart: its folders, then its file name unless the entry is a folder.
struct ZipEntryName {
  std::vector<std::string> parts;
  bool isFolder = false;
};

// Takes `name` apart at '/' and '\\' (its bytes as they are, in the system code page). False for a
// name that could reach outside the target folder or that names nothing: an absolute name, one with
// a drive letter or any ':', a part of dots and spaces only (such as ".."), a zero byte, an empty
// name or one of separators and "." parts only. Empty and "." parts are dropped.
bool ParseZipEntryName(std::string_view name, ZipEntryName& parsed);
