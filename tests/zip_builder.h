#pragma once
// Zip archives for tests, written with minizip: entries in order, deflated unless told otherwise,
// dated 2026-12-12 03:04:06 unless told otherwise. An entry may be any number of zero bytes, made
// cheaply at any size, and its header may lie about its size.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zip.h"
#include "zlib.h"

using TestZipEntries = std::vector<std::pair<std::string, std::string>>;

// One entry with its details.
struct TestZipEntry {
  std::string name;
  std::string content{};
  tm_zip time = {6, 4, 3, 12, 11, 2026};  // entry times keep even seconds
  unsigned long externalAttributes = 0;   // DOS attributes in the low byte, Unix mode in the high word
  bool stored = false;
  std::uint64_t zeros = 0;                      // when not 0, the content is that many zero bytes instead
  std::optional<std::uint64_t> declaredSize{};  // the size the headers give, when not the content's own
};

namespace test_zip {

constexpr std::size_t kZeroBlock = std::size_t{1} << 20;

// Feeds `data` to the raw deflate stream with that flush and returns what it gave out.
inline std::string Deflate(z_stream& stream, std::string_view data, int flush) {
  std::string out;
  char buffer[16384];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  do {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    deflate(&stream, flush);
    out.append(buffer, sizeof buffer - stream.avail_out);
  } while (stream.avail_out == 0);
  return out;
}

// The entry's bytes as they go into the archive, its uncompressed size and its checksum. Zeros are
// one deflated block repeated: after a full flush deflate starts afresh, so every block of zeros
// gives the same bytes.
struct RawEntry {
  std::vector<std::string> pieces;
  std::uint64_t size = 0;
  uLong crc = crc32(0, nullptr, 0);
};

inline RawEntry Raw(const TestZipEntry& entry) {
  RawEntry raw;
  if (entry.stored) {
    raw.pieces = {entry.content};
    raw.size = entry.content.size();
    raw.crc = crc32(raw.crc, reinterpret_cast<const Bytef*>(entry.content.data()), entry.content.size());
    return raw;
  }
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  if (entry.zeros == 0) {
    raw.pieces = {Deflate(stream, entry.content, Z_FINISH)};
    raw.size = entry.content.size();
    raw.crc = crc32(raw.crc, reinterpret_cast<const Bytef*>(entry.content.data()), entry.content.size());
  } else {
    const std::string block(kZeroBlock, '\0');
    const std::string deflated = Deflate(stream, block, Z_FULL_FLUSH);
    const uLong blockCrc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(block.data()), kZeroBlock);
    for (std::uint64_t i = 0; i < entry.zeros / kZeroBlock; ++i) {
      raw.pieces.push_back(deflated);
      raw.crc = crc32_combine(raw.crc, blockCrc, kZeroBlock);
    }
    const std::string rest(entry.zeros % kZeroBlock, '\0');
    raw.pieces.push_back(Deflate(stream, rest, Z_FINISH));
    raw.crc = crc32(raw.crc, reinterpret_cast<const Bytef*>(rest.data()), rest.size());
    raw.size = entry.zeros;
  }
  deflateEnd(&stream);
  return raw;
}

// Writes the entry's bytes as they are, with the sizes and checksum it is given.
inline bool WriteRawEntry(zipFile archive, const TestZipEntry& entry, const zip_fileinfo& info) {
  const RawEntry raw = Raw(entry);
  const int method = entry.stored ? 0 : Z_DEFLATED;
  bool written = zipOpenNewFileInZip2_64(archive, entry.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, method,
                                         Z_BEST_COMPRESSION, 1, 0) == ZIP_OK;
  for (const std::string& piece : raw.pieces) {
    written = written && zipWriteInFileInZip(archive, piece.data(), static_cast<unsigned>(piece.size())) == ZIP_OK;
  }
  return zipCloseFileInZipRaw64(archive, entry.declaredSize.value_or(raw.size), raw.crc) == ZIP_OK && written;
}

}  // namespace test_zip

// False when minizip refused any step.
inline bool WriteTestZip(const std::string& path, const std::vector<TestZipEntry>& entries) {
  zipFile archive = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (archive == nullptr) return false;
  bool written = true;
  for (const TestZipEntry& entry : entries) {
    zip_fileinfo info{};
    info.tmz_date = entry.time;
    info.external_fa = entry.externalAttributes;
    if (entry.zeros != 0 || entry.declaredSize) {
      written = written && test_zip::WriteRawEntry(archive, entry, info);
      continue;
    }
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
