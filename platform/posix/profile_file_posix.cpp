// INI files on Linux: our own implementation of the profile functions' rules.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/profile_file.h"
#include "platform/profile_text.h"

namespace platform {
namespace {

std::optional<std::string> LoadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Writes the new image beside the file and renames it over the old one, so an interrupted
// write never leaves a truncated settings file. A file without write permission is read-only,
// as the read-only attribute makes it on Windows, whoever runs the tool.
bool ReplaceFile(const std::string& path, const std::string& bytes) {
  mode_t mode = 0644;
  if (struct stat info{}; stat(path.c_str(), &info) == 0) {
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return false;
    mode = info.st_mode & 07777;
  }
  const std::string temp = path + ".tmp" + std::to_string(getpid());
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(temp.c_str());
      return false;
    }
  }
  if (chmod(temp.c_str(), mode) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    return false;
  }
  return true;
}

// What fits the read buffer: at most 259 bytes, never half of a GBK character.
std::string CutToReadBuffer(std::string text) {
  std::size_t kept = 0;
  while (kept < text.size()) {
    const auto byte = static_cast<unsigned char>(text[kept]);
    const std::size_t width = (byte >= 0x81 && byte <= 0xFE && kept + 1 < text.size()) ? 2 : 1;
    if (kept + width > kProfileReadBuffer - 1) break;
    kept += width;
  }
  text.resize(kept);
  return text;
}

}  // namespace

std::string ReadProfileText(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& path) {
  const auto file = LoadFile(path);
  std::optional<std::string> value;
  if (file) value = profile_text::FindValue(*file, section, key);
  return CutToReadBuffer(value ? *value : defaultValue);
}

unsigned ReadProfileInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path) {
  const std::string value = ReadProfileText(section, key, "", path);
  if (value.empty()) return static_cast<unsigned>(defaultValue);
  return profile_text::ParseProfileInt(value);
}

bool WriteProfileText(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& path) {
  const auto file = LoadFile(path);
  return ReplaceFile(path, profile_text::SetValue(file.value_or(""), section, key, value));
}

}  // namespace platform
