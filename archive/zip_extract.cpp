#include "archive/zip_extract.h"

#include <cstdint>
#include <ctime>
#include <utility>
#include <vector>

#include "archive/zip_entry_name.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/output_file.h"
#include "unzip.h"

namespace {

// An entry's file is written under its place's name, its number and this, then moved into place.
const char kPartialSuffix[] = ".unzipping";

// No path this long can be made on the target systems; refusing such names keeps the list of
// entries small whatever the archive claims.
constexpr std::uint16_t kLongestEntryName = 1024;

struct Entry {
  ZipEntryName name;
  tm_unz time{};
  std::uint64_t size = 0;  // the uncompressed size its header declares
};

// What an extraction has written so far: each file beside its place, and the folders it made.
struct Unpacked {
  std::vector<std::pair<std::string, std::string>> files;  // the written file and its place
  std::vector<std::string> folders;                        // in the order they were made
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
  if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
      info.size_filename > kLongestEntryName) {
    return false;
  }
  std::string name(info.size_filename, '\0');
  if (unzGetCurrentFileInfo64(archive, &info, name.data(), static_cast<uLong>(name.size()), nullptr, 0, nullptr, 0) !=
      UNZ_OK) {
    return false;
  }
  entry.time = info.tmu_date;
  entry.size = info.uncompressed_size;
  return ParseZipEntryName(name, entry.name);
}

// The entry is the top folder or lies in it; any entry does when there is none.
bool InTopFolder(const ZipEntryName& name, const std::string& topFolder) {
  if (topFolder.empty()) return true;
  return name.parts.front() == topFolder && (name.isFolder || name.parts.size() > 1);
}

// Every entry in the order of the central directory; false when any of them is refused, or when
// the archive holds more entries or declares more bytes than the limits allow.
bool ReadEntries(unzFile archive, const ZipLimits& limits, std::vector<Entry>& entries) {
  std::uint64_t declared = 0;
  int status = unzGoToFirstFile(archive);
  for (; status == UNZ_OK; status = unzGoToNextFile(archive)) {
    if (entries.size() == limits.entries) return false;
    Entry& entry = entries.emplace_back();
    if (!ReadEntry(archive, entry) || !InTopFolder(entry.name, limits.topFolder) ||
        entry.size > limits.totalBytes - declared) {
      return false;
    }
    declared += entry.size;
  }
  return status == UNZ_END_OF_LIST_OF_FILE;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty() || folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + platform::kPathSeparator + name;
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

// Streams the current entry into `path`, never more than its declared size; false unless it
// inflated to exactly that size and was read to its end with its checksum right.
bool CopyCurrentEntry(unzFile archive, const Entry& entry, const std::string& path) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  platform::OutputFile file;
  bool written = file.Open(path) && file.Truncate();
  std::vector<char> buffer(64 * 1024);
  std::uint64_t inflated = 0;
  int read = 0;
  while (written && (read = unzReadCurrentFile(archive, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0) {
    inflated += static_cast<std::uint64_t>(read);
    written = inflated <= entry.size && file.Write(buffer.data(), static_cast<std::uint32_t>(read));
  }
  const bool closed = file.Close();
  const bool checked = unzCloseCurrentFile(archive) == UNZ_OK;
  return written && closed && read == 0 && inflated == entry.size && checked;
}

// Makes the folder unless it is there already, and notes that this extraction made it.
bool MakeFolder(const std::string& path, Unpacked& unpacked) {
  if (platform::IsDirectory(path)) return true;
  if (!platform::MakeDirectory(path)) return false;
  unpacked.folders.push_back(path);
  return true;
}

// Writes the entry's file beside `place`, with the entry's time.
bool WriteEntryFile(unzFile archive, const Entry& entry, const std::string& place, Unpacked& unpacked) {
  const std::string path = place + '.' + std::to_string(unpacked.files.size()) + kPartialSuffix;
  unpacked.files.emplace_back(path, place);
  return CopyCurrentEntry(archive, entry, path) && platform::MakeFileWritable(path) &&
         platform::SetFileModifiedTime(path, LocalSeconds(entry.time));
}

// Makes the entry's folders, then writes its file unless the entry is a folder itself.
bool UnpackEntry(unzFile archive, const std::string& directory, const Entry& entry, Unpacked& unpacked) {
  const auto& parts = entry.name.parts;
  const std::size_t folders = entry.name.isFolder ? parts.size() : parts.size() - 1;
  std::string path = directory;
  for (std::size_t i = 0; i < folders; ++i) {
    path = JoinPath(path, parts[i]);
    if (!MakeFolder(path, unpacked)) return false;
  }
  return entry.name.isFolder || WriteEntryFile(archive, entry, JoinPath(path, parts.back()), unpacked);
}

bool UnpackEntries(unzFile archive, const std::string& directory, const std::vector<Entry>& entries,
                   Unpacked& unpacked) {
  int status = unzGoToFirstFile(archive);
  for (const Entry& entry : entries) {
    if (status != UNZ_OK || !UnpackEntry(archive, directory, entry, unpacked)) return false;
    status = unzGoToNextFile(archive);
  }
  return true;
}

// Removes what the extraction wrote: its files, then the folders it made, inner ones first.
void Discard(const Unpacked& unpacked) {
  for (const auto& file : unpacked.files) platform::RemoveFile(file.first);
  for (auto folder = unpacked.folders.rbegin(); folder != unpacked.folders.rend(); ++folder) {
    platform::RemoveFolderTree(*folder);
  }
}

// Moves every written file into place (a read-only file there would refuse to be replaced). When
// one cannot be moved, the files not moved yet are removed.
bool MoveIntoPlace(const Unpacked& unpacked) {
  const auto& files = unpacked.files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const auto& [path, place] = files[i];
    if (platform::FileExists(place)) platform::MakeFileWritable(place);
    if (platform::RenameFile(path, place)) continue;
    for (std::size_t rest = i; rest < files.size(); ++rest) platform::RemoveFile(files[rest].first);
    return false;
  }
  return true;
}

}  // namespace

bool ExtractZipToDir(const std::string& archive, const std::string& directory, const ZipLimits& limits) {
  if (!platform::IsDirectory(directory)) return false;
  const ArchiveReader reader(archive);
  unzFile zip = reader.Get();
  std::vector<Entry> entries;
  if (zip == nullptr || !ReadEntries(zip, limits, entries)) return false;
  Unpacked unpacked;
  if (!UnpackEntries(zip, directory, entries, unpacked)) {
    Discard(unpacked);
    return false;
  }
  return MoveIntoPlace(unpacked);
}
