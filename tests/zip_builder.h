#pragma once
// Zip archives for tests, written with minizip: entries in order, deflated, dated 2026-12-12.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "zip.h"

using TestZipEntries = std::vector<std::pair<std::string, std::string>>;

// False when minizip refused any step.
inline bool WriteTestZip(const std::string& path, const TestZipEntries& entries) {
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  bool written = true;
  for (const auto& [name, content] : entries) {
    zip_fileinfo info{};
    info.tmz_date = {6, 4, 3, 12, 11, 2026};  // 2026-12-12 03:04:06 (entry times keep even seconds)
    written = written &&
              zipOpenNewFileInZip64(archive, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                    Z_BEST_COMPRESSION, 0) == ZIP_OK &&
              zipWriteInFileInZip(archive, content.data(), static_cast<unsigned>(content.size())) == ZIP_OK &&
              zipCloseFileInZip(archive) == ZIP_OK;
  }
  return zipClose(archive, nullptr) == ZIP_OK && written;
}
