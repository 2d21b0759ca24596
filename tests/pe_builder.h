#pragma once
// Small Windows program images for tests: the headers, one resource section and a version
// resource, laid out as the PE format has them, with places a test can damage.
#include <cstdint>
#include <string>

#include "companions/updater/pe_version.h"

struct TestPeOptions {
  FileVersion version{1, 2, 0, 10011};
  std::uint16_t magic = 0x20B;      // PE32+; 0x10B for PE32
  std::uint32_t resourceType = 16;  // the version resource's type
};

class TestPe {
 public:
  static constexpr std::size_t kPeHeader = 0x40;
  static constexpr std::size_t kSectionRaw = 0x200;
  static constexpr std::uint32_t kSectionRva = 0x1000;
  static constexpr std::size_t kDataEntry = kSectionRaw + 0x48;
  static constexpr std::size_t kVersionInfo = kSectionRaw + 0x58;

  explicit TestPe(const TestPeOptions& options = {}) : bytes_(kVersionInfo + 92, '\0') {
    Put16(0, 0x5A4D);
    Put32(0x3C, kPeHeader);
    Put32(kPeHeader, 0x00004550);
    const std::size_t coff = kPeHeader + 4;
    Put16(coff, 0x8664);
    Put16(coff + 2, 1);  // one section
    const bool wide = options.magic == 0x20B;
    const std::size_t directories = wide ? 112 : 96;
    Put16(coff + 16, static_cast<std::uint16_t>(directories + 16 * 8));
    const std::size_t optional = coff + 20;
    Put16(optional, options.magic);
    Put32(optional + directories - 4, 16);
    Put32(optional + directories + 16, kSectionRva);  // the resource directory
    Put32(optional + directories + 20, 0x58 + 92);
    const std::size_t section = optional + directories + 16 * 8;
    bytes_.replace(section, 6, ".rsrc\0", 6);
    Put32(section + 8, 0x58 + 92);
    Put32(section + 12, kSectionRva);
    Put32(section + 16, 0x58 + 92);
    Put32(section + 20, kSectionRaw);
    // type, name and language directories of one entry each, then the data entry
    Directory(kSectionRaw, options.resourceType, 0x80000000 | 0x18);
    Directory(kSectionRaw + 0x18, 1, 0x80000000 | 0x30);
    Directory(kSectionRaw + 0x30, 0x0804, 0x48);
    Put32(kDataEntry, kSectionRva + 0x58);
    Put32(kDataEntry + 4, 92);
    // VS_VERSIONINFO: lengths, type, the key in UTF-16 padded to 32 bits, the fixed information
    Put16(kVersionInfo, 92);
    Put16(kVersionInfo + 2, 52);
    const std::string key = "VS_VERSION_INFO";
    for (std::size_t i = 0; i < key.size(); ++i) Put16(kVersionInfo + 6 + 2 * i, static_cast<std::uint8_t>(key[i]));
    const std::size_t fixed = kVersionInfo + 40;
    Put32(fixed, 0xFEEF04BD);
    Put32(fixed + 4, 0x10000);
    Put32(fixed + 8, static_cast<std::uint32_t>(options.version.major) << 16 | options.version.minor);
    Put32(fixed + 12, static_cast<std::uint32_t>(options.version.patch) << 16 | options.version.build);
  }

  const std::string& Bytes() const { return bytes_; }
  void Put16(std::size_t at, std::uint16_t value) { Put(at, value, 2); }
  void Put32(std::size_t at, std::uint32_t value) { Put(at, value, 4); }

 private:
  void Put(std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes_[at + i] = static_cast<char>(value >> (8 * i));
  }
  void Directory(std::size_t at, std::uint32_t id, std::uint32_t target) {
    Put16(at + 14, 1);  // one numbered entry
    Put32(at + 16, id);
    Put32(at + 20, target);
  }

  std::string bytes_;
};
