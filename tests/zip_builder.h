#pragma once
// Zip archives for tests, written with minizip: entries in order, deflated unless told otherwise,
// dated 2026-12-12 03:04:06 unless told otherwise.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zip.h"

using TestZipEntries = std::vector<std::pair<std::string, std::string>>;

// One entry with its details.
struct TestZipEntry {
  std::string name;
  std::string content;
  tm_zip time = {6, 4, 3, 12, 11, 2026};  // entry times keep even seconds
  unsigned long externalAttributes = 0;   // DOS attributes in the low byte, Unix mode in the high word
  bool stored = false;
};

// False when minizip refused any step.
inline bool WriteTestZip(const std::string& path, const std::vector<TestZipEntry>& entries) {
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  bool written = true;
  for (const TestZipEntry& entry : entries) {
    zip_fileinfo info{};
    info.tmz_date = entry.time;
    info.external_fa = entry.externalAttributes;
    const int method = entry.stored ? 0 : Z_DEFLATED;
    const int level = entry.stored ? 0 : Z_BEST_COMPRESSION;
    written =
        written &&
        zipOpenNewFileInZip64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method, level, 0) ==
            ZIP_OK &&
        zipWriteInFileInZip(archive, entry.content.data(), static_cast<unsigned>(entry.content.size())) == ZIP_OK &&
        zipCloseFileInZip(archive) == ZIP_OK;
  }
  return zipClose(archive, nullptr) == ZIP_OK && written;
}

inline bool WriteTestZip(const std::string& path, const TestZipEntries& entries) {
  std::vector<TestZipEntry> detailed;
  for (const auto& [name, content] : entries) detailed.push_back({name, content});
  return WriteTestZip(path, detailed);
}
