/*
 * Finds a program's fixed file version without loading it. It walks the PE headers to the resource
 * directory, descends the type, name and language levels to the version data, then scans that data
 * for the fixed-information signature. Bytes checks the bounds of every read, so each step answers
 * nothing instead of reading past the image. FileOffset turns each relative virtual address into a
 * file offset through the section table.
 */
#include "companions/updater/pe_version.h"

#include <cstring>

namespace {

constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::uint16_t kOptionalMagic32 = 0x10B;
constexpr std::uint16_t kOptionalMagic64 = 0x20B;
constexpr int kResourceDirectory = 2;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000;
// Caps the entries one directory may claim, which bounds the scan of a damaged table.
constexpr int kMaxEntries = 4096;

// Little-endian reads that fail outside the bytes.
class Bytes {
 public:
  explicit Bytes(std::string_view data) : data_(data) {}
  std::optional<std::uint32_t> U32(std::size_t at) const { return Number(at, 4); }
  std::optional<std::uint16_t> U16(std::size_t at) const {
    const auto value = Number(at, 2);
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(*value);
  }
  std::size_t Size() const { return data_.size(); }

 private:
  std::optional<std::uint32_t> Number(std::size_t at, std::size_t size) const {
    // Testing at > size first keeps size - at from wrapping. For 10 bytes, at 8 and size 4, the
    // remaining 2 bytes are fewer than 4, so the read fails.
    if (at > data_.size() || data_.size() - at < size) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i)
      value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(data_[at + i])) << (8 * i);
    return value;
  }
  std::string_view data_;
};

struct Section {
  std::uint32_t virtualAddress;
  std::uint32_t virtualSize;
  std::uint32_t rawSize;
  std::uint32_t rawOffset;
};

// The headers as far as the resources need them: the resource directory's address and the sections.
struct Image {
  std::uint32_t resourceRva = 0;
  std::size_t sectionTable = 0;
  std::uint16_t sectionCount = 0;
};

std::optional<Image> ReadHeaders(const Bytes& bytes) {
  if (bytes.U16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const auto peOffset = bytes.U32(0x3C);
  if (!peOffset || bytes.U32(*peOffset) != 0x00004550) return std::nullopt;  // "PE\0\0"
  // The COFF header follows the four signature bytes: the section count is at +2, the optional
  // header's size at +16, and the optional header itself at +20.
  const std::size_t coff = *peOffset + 4;
  const auto sections = bytes.U16(coff + 2);
  const auto optionalSize = bytes.U16(coff + 16);
  const std::size_t optional = coff + 20;
  const auto magic = bytes.U16(optional);
  if (!sections || !optionalSize || !magic) return std::nullopt;
  std::size_t directories = 0;
  // The data directories begin 112 bytes into a 64-bit optional header and 96 bytes into a 32-bit
  // one; their count is the 32-bit value just before them.
  if (*magic == kOptionalMagic64) {
    directories = optional + 112;
  } else if (*magic == kOptionalMagic32) {
    directories = optional + 96;
  } else {
    return std::nullopt;
  }
  const auto directoryCount = bytes.U32(directories - 4);
  // The resource directory is entry 2, so a count of 2 or less has none. Entries are 8 bytes each,
  // address first.
  if (!directoryCount || *directoryCount <= kResourceDirectory) return std::nullopt;
  const auto resourceRva = bytes.U32(directories + 8 * kResourceDirectory);
  if (!resourceRva || *resourceRva == 0) return std::nullopt;
  // The section table starts right after the optional header, at whatever size that header
  // declares.
  return Image{*resourceRva, optional + *optionalSize, *sections};
}

// The file offset of a relative virtual address, inside the raw data of its section.
std::optional<std::size_t> FileOffset(const Bytes& bytes, const Image& image, std::uint32_t rva) {
  for (std::uint16_t i = 0; i < image.sectionCount; ++i) {
    const std::size_t at = image.sectionTable + 40 * static_cast<std::size_t>(i);
    const auto virtualSize = bytes.U32(at + 8);
    const auto virtualAddress = bytes.U32(at + 12);
    const auto rawSize = bytes.U32(at + 16);
    const auto rawOffset = bytes.U32(at + 20);
    if (!virtualSize || !virtualAddress || !rawSize || !rawOffset) return std::nullopt;
    // Only a section's raw bytes count: an address at or past rawSize has no bytes in the file and
    // is skipped. The lower-bound test comes first so that the subtraction cannot wrap.
    if (rva < *virtualAddress || rva - *virtualAddress >= *rawSize) continue;
    const std::size_t offset = static_cast<std::size_t>(*rawOffset) + (rva - *virtualAddress);
    // The offset can still lie past the file's end when rawOffset does.
    if (offset >= bytes.Size()) return std::nullopt;
    return offset;
  }
  return std::nullopt;
}

// The entry of a resource directory with that identifier, or its first entry (id 0); its target as
// an offset from the resource section's start, with the subdirectory bit.
std::optional<std::uint32_t> DirectoryEntry(const Bytes& bytes, std::size_t root, std::uint32_t directory,
                                            std::uint32_t id) {
  const std::size_t at = root + directory;
  const auto named = bytes.U16(at + 12);
  const auto numbered = bytes.U16(at + 14);
  if (!named || !numbered || *named + *numbered > kMaxEntries) return std::nullopt;
  // Named entries come first and are never matched; only numbered ones, from index `named` on, are
  // compared, and id 0 takes the first of them.
  for (int i = 0; i < *named + *numbered; ++i) {
    const std::size_t entry = at + 16 + 8 * static_cast<std::size_t>(i);
    const auto name = bytes.U32(entry);
    const auto target = bytes.U32(entry + 4);
    if (!name || !target) return std::nullopt;
    if (i >= *named && (id == 0 || *name == id)) return *target;
  }
  return std::nullopt;
}

// The version resource's bytes: type 16, its first name, its first language.
std::optional<std::string_view> VersionData(std::string_view image) {
  const Bytes bytes(image);
  const auto headers = ReadHeaders(bytes);
  if (!headers) return std::nullopt;
  const auto root = FileOffset(bytes, *headers, headers->resourceRva);
  if (!root) return std::nullopt;
  std::uint32_t target = 0;
  // The type level (16) and then the first name must each lead to a subdirectory. Each target,
  // with the subdirectory bit cleared, is the next directory's offset from the root.
  for (const std::uint32_t id : {kResourceTypeVersion, 0u}) {
    const auto next = DirectoryEntry(bytes, *root, target & ~kSubdirectoryBit, id);
    if (!next || (*next & kSubdirectoryBit) == 0) return std::nullopt;
    target = *next;
  }
  const auto leaf = DirectoryEntry(bytes, *root, target & ~kSubdirectoryBit, 0);
  // The language level must end in a data entry, whose first two 32-bit values are the data's
  // address and size.
  if (!leaf || (*leaf & kSubdirectoryBit) != 0) return std::nullopt;
  const auto dataRva = bytes.U32(*root + *leaf);
  const auto dataSize = bytes.U32(*root + *leaf + 4);
  if (!dataRva || !dataSize) return std::nullopt;
  const auto data = FileOffset(bytes, *headers, *dataRva);
  // The subtraction cannot wrap, because FileOffset keeps the data's offset below the image's
  // size.
  if (!data || image.size() - *data < *dataSize) return std::nullopt;
  return image.substr(*data, *dataSize);
}

}  // namespace

std::optional<FileVersion> ReadFileVersion(std::string_view image) {
  const auto data = VersionData(image);
  if (!data) return std::nullopt;
  const Bytes bytes(*data);
  // The fixed information follows the key "VS_VERSION_INFO" at a 32-bit boundary.
  for (std::size_t at = 0; at + 52 <= data->size(); at += 4) {
    if (bytes.U32(at) != kFixedInfoSignature) continue;
    const std::uint32_t high = *bytes.U32(at + 8);
    const std::uint32_t low = *bytes.U32(at + 12);
    // The high word holds major then minor, and the low word patch then build: high 0x00020005
    // with low 0x00010064 gives 2.5.1.100.
    return FileVersion{static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
                       static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)};
  }
  return std::nullopt;
}
