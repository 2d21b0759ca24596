// zlib and minizip as each build brings them in: an archive written with deflated entries in a
// nested folder reads back whole, and a cut-off archive is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/temp_dir.h"
#include "tests/zip_builder.h"
#include "unzip.h"

namespace {

// Keys are sorted in the map, so the archive is written in key order and the comparison ignores
// order. 70000 repeated bytes deflate far below the 2000-byte bound.
const std::map<std::string, std::string> kEntries = {
    {"Tavrix.exe", std::string(70000, 'T') + "end"},
    {"data/tavro.DAT", "ABCDEF0123456789"},
    {"data/deep/empty.txt", ""},
};

void WriteArchive(const std::string& path) {
  ASSERT_TRUE(WriteTestZip(path, TestZipEntries(kEntries.begin(), kEntries.end())));
}

// Every entry with its content; false when the archive cannot be read to its end.
bool ReadArchive(const std::string& path, std::map<std::string, std::string>& entries) {
  unzFile archive = unzOpen64(path.c_str());
  if (archive == nullptr) return false;
  bool whole = true;
  for (int status = unzGoToFirstFile(archive); status == UNZ_OK && whole; status = unzGoToNextFile(archive)) {
    // Names are read into 256 bytes, which is room enough for the short names used here.
    char name[256];
    unz_file_info64 info{};
    whole = unzGetCurrentFileInfo64(archive, &info, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK &&
            info.tmu_date.tm_year == 2026 && info.tmu_date.tm_sec == 6 && unzOpenCurrentFile(archive) == UNZ_OK;
    std::string content;
    char buffer[4096];
    int read = 0;
    while (whole && (read = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0) content.append(buffer, read);
    whole = whole && read == 0 && unzCloseCurrentFile(archive) == UNZ_OK;
    // The entry is recorded even when it failed, but the returned false tells the caller not to
    // trust the map.
    entries[name] = content;
  }
  unzClose(archive);
  return whole;
}

TEST(ZipLibrary, DeflatedEntriesInNestedFoldersReadBackWhole) {
  const TempDir dir;
  const std::string path = dir.File("release.zip");
  WriteArchive(path);
  std::map<std::string, std::string> entries;
  ASSERT_TRUE(ReadArchive(path, entries));
  EXPECT_EQ(entries, kEntries);
  EXPECT_LT(std::filesystem::file_size(path), 2000u) << "deflated";
}

TEST(ZipLibrary, ACutOffArchiveIsRefused) {
  const TempDir dir;
  const std::string path = dir.File("release.zip");
  WriteArchive(path);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // 30 bytes is the fixed part of a local file header, so that cut keeps no name or data at all.
  for (const std::size_t kept : {bytes.size() / 2, std::size_t{30}}) {
    SCOPED_TRACE(kept);
    const std::string cut = dir.File("cut.zip");
    // The temporary stream is closed at the end of the statement, before ReadArchive opens the
    // file.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(kept));
    std::map<std::string, std::string> entries;
    EXPECT_FALSE(ReadArchive(cut, entries));
  }
}

}  // namespace
