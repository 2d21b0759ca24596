#include "archive/zip_extract.h"

#include <cstdint>
#include <ctime>
#include <vector>

#include "archive/zip_entry_name.h"
#include "platform/files.h"
#include "platform/output_file.h"
#include "unzip.h"

namespace {

#if defined(_WIN32)
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

// An entry's file is written under its name plus this, then renamed into place.
const char kPartialSuffix[] = ".unzipping";

struct Entry {
  ZipEntryName name;
  tm_unz time{};
};

// Closes the archive however the extraction ends.
class ArchiveReader {
 public:
  explicit ArchiveReader(const std::string& path) : archive_(unzOpen64(path.c_str())) {}
  ~ArchiveReader() {
    if (archive_ != nullptr) unzClose(archive_);
  }
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  unzFile Get() const { return archive_; }

 private:
  unzFile archive_;
};

// The entry under the archive's cursor; false when it cannot be read or its name is refused.
bool ReadEntry(unzFile archive, Entry& entry) {
  unz_file_info64 info{};
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) return false;
  std::string name(info.size_filename, '\0');
  if (unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  entry.time = info.tmu_date;
  return ParseZipEntryName(name, entry.name);
}

// Every entry in the order of the central directory; false when any of them is refused.
bool ReadEntries(unzFile archive, std::vector<Entry>& entries) {
  int status = unzGoToFirstFile(archive);
  for (; status == UNZ_OK; status = unzGoToNextFile(archive)) {
    entries.emplace_back();
    if (!ReadEntry(archive, entries.back())) return false;
  }
  return status == UNZ_END_OF_LIST_OF_FILE;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + kSeparator + name;
}

// The entry's time is the local time of the machine that packed it.
std::int64_t LocalSeconds(const tm_unz& time) {
  std::tm local{};
  local.tm_year = static_cast<int>(time.tm_year) - 1900;
  local.tm_mon = static_cast<int>(time.tm_mon);
  local.tm_mday = static_cast<int>(time.tm_mday);
  local.tm_hour = static_cast<int>(time.tm_hour);
  local.tm_min = static_cast<int>(time.tm_min);
  local.tm_sec = static_cast<int>(time.tm_sec);
  local.tm_isdst = -1;
  return static_cast<std::int64_t>(std::mktime(&local));
}

// Copies the current entry into `path`; false unless it was read to its end with its checksum right.
bool CopyCurrentEntry(unzFile archive, const std::string& path) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  platform::OutputFile file;
  bool written = file.Open(path) && file.Truncate();
  std::vector<char> buffer(64 * 1024);
  int read = 0;
  while (written && (read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    written = file.Write(buffer.data(), static_cast<std::uint32_t>(read));
  }
  const bool closed = file.Close();
  const bool checked = unzCloseCurrentFile(archive) == UNZ_OK;
  return written && closed && read == 0 && checked;
}

// Moves the finished file into place; a read-only file there would refuse to be replaced.
bool MoveIntoPlace(const std::string& from, const std::string& to) {
  if (platform::FileExists(to)) platform::MakeFileWritable(to);
  return platform::RenameFile(from, to);
}

bool ExtractFile(unzFile archive, const Entry& entry, const std::string& path) {
  const std::string partial = path + kPartialSuffix;
  const bool done = CopyCurrentEntry(archive, partial) && platform::MakeFileWritable(partial) &&
                    platform::SetFileModifiedTime(partial, LocalSeconds(entry.time)) && MoveIntoPlace(partial, path);
  if (!done) platform::RemoveFile(partial);
  return done;
}

// Makes the entry's folders, then writes its file unless the entry is a folder itself.
bool ExtractEntry(unzFile archive, const std::string& directory, const Entry& entry) {
  const auto& parts = entry.name.parts;
  const std::size_t folders = entry.name.isFolder ? parts.size() : parts.size() - 1;
  std::string path = directory;
  for (std::size_t i = 0; i < folders; ++i) {
    path = JoinPath(path, parts[i]);
    if (!platform::MakeDirectory(path)) return false;
  }
  return entry.name.isFolder || ExtractFile(archive, entry, JoinPath(path, parts.back()));
}

}  // namespace

bool ExtractZipToDir(const std::string& archive, const std::string& directory) {
  if (!platform::IsDirectory(directory)) return false;
  const ArchiveReader reader(archive);
  unzFile zip = reader.Get();
  std::vector<Entry> entries;
  if (zip == nullptr || !ReadEntries(zip, entries)) return false;
  int status = unzGoToFirstFile(zip);
  for (const Entry& entry : entries) {
    if (status != UNZ_OK || !ExtractEntry(zip, directory, entry)) return false;
    status = unzGoToNextFile(zip);
  }
  return true;
}
