#pragma once
// Files as the logic needs them.
#include <cstdint>
#include <string>

namespace platform {

bool FileExists(const std::string& path);
bool IsDirectory(const std::string& path);
// Makes one folder; true as well when it is there already.
bool MakeDirectory(const std::string& path);
// Lets the file's owner write it again (clears the read-only attribute).
bool MakeFileWritable(const std::string& path);

// Size in bytes; false when the file cannot be examined.
bool FileSize(const std::string& path, std::uint64_t& size);
// Last modification, in seconds since 1970-01-01 UTC.
bool FileModifiedTime(const std::string& path, std::int64_t& seconds);
bool SetFileModifiedTime(const std::string& path, std::int64_t seconds);
// Deletes a file (never a directory).
bool RemoveFile(const std::string& path);
// Renames a file, replacing `to` in one step when it exists: on failure both stay as they were.
bool RenameFile(const std::string& from, const std::string& to);
// Copies a file over `to`, replacing it when it exists.
bool CopyFileReplacing(const std::string& from, const std::string& to);
// Makes the system write the file's bytes to the disk before it answers, so that they survive a
// power cut.
bool FlushFile(const std::string& path);

}  // namespace platform
