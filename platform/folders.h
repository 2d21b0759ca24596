#pragma once
// Folders as the updater needs them: made with their parents, listed file by file, emptied.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The separator of paths on this system.
#if defined(_WIN32)
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// Makes the folder and every missing parent; true when it exists afterwards.
bool MakeFolders(const std::string& path);
// Every file under the folder, at any depth, as paths relative to it joined by kPathSeparator,
// sorted; nothing when the folder cannot be read.
std::optional<std::vector<std::string>> ListFilesUnder(const std::string& folder);
// Deletes the folder with everything in it; true when it is gone (or never was).
bool RemoveFolderTree(const std::string& path);

}  // namespace platform
