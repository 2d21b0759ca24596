#pragma once
// The file version in the version resource of a Windows program, read from the program's bytes
// without loading it: the updater checks that a downloaded release holds the announced build.
#include <cstdint>
#include <optional>
#include <string_view>

struct FileVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t patch = 0;
  std::uint16_t build = 0;
  bool operator==(const FileVersion&) const = default;
};

// The fixed file version of the program's first version resource; nothing when the bytes are not
// a PE image with one (every offset and size is checked against the bytes given).
std::optional<FileVersion> ReadFileVersion(std::string_view image);
