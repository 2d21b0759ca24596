#include "companions/updater/release_check.h"

#include <algorithm>
#include <fstream>
#include <optional>

#include "codec/sha256.h"
#include "companions/updater/pe_version.h"
#include "platform/files.h"
#include "platform/profile_file.h"
#include "unzip.h"

namespace {

constexpr const char* kToolName = "Tavrix.exe";
// Far more than the tool will ever be; what an archive or a folder claims is its tool is read
// into memory up to this size only.
constexpr std::size_t kToolReadLimit = 64u << 20;

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads the current entry to its end, keeping its bytes in `content` when given; false when it does
// not inflate, its checksum differs, or a kept entry is larger than the tool can be.
bool ReadEntry(unzFile archive, std::string* content) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  char buffer[16384];
  int read = 0;
  while ((read = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0) {
    if (content == nullptr) continue;
    if (content->size() + static_cast<std::size_t>(read) > kToolReadLimit) {
      unzCloseCurrentFile(archive);
      return false;
    }
    content->append(buffer, static_cast<std::size_t>(read));
  }
  return unzCloseCurrentFile(archive) == UNZ_OK && read == 0;
}

// The tool's bytes when every entry reads back whole; nothing for a damaged archive.
std::optional<std::string> ReadWholeArchive(const std::string& path, bool& hasTool) {
  unzFile archive = unzOpen64(path.c_str());
  if (archive == nullptr) return std::nullopt;
  std::optional<std::string> tool = std::string();
  hasTool = false;
  int status = unzGoToFirstFile(archive);
  for (; status == UNZ_OK; status = unzGoToNextFile(archive)) {
    char name[512];
    std::string content;
    const bool read = unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) == UNZ_OK;
    const bool isTool = read && EqualIgnoringCase(name, kToolName);
    if (!read || !ReadEntry(archive, isTool ? &content : nullptr)) {
      tool.reset();
      break;
    }
    if (isTool) {
      hasTool = true;
      *tool = std::move(content);
    }
  }
  if (status != UNZ_END_OF_LIST_OF_FILE) tool.reset();
  unzClose(archive);
  return tool;
}

std::string FileDigest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  CSha256 sha;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) sha.Update(buffer, static_cast<std::size_t>(in.gcount()));
  return DigestHex(sha.Finish());
}

// The file's first bytes, up to the tool's limit.
std::string ReadHead(const std::string& path) {
  std::uint64_t size = 0;
  if (!platform::FileSize(path, size)) return {};
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(std::min<std::uint64_t>(size, kToolReadLimit)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

ReleaseProblem CheckRelease(const std::string& archivePath, unsigned announcedBuild, const std::string& sha256) {
  bool hasTool = false;
  const std::optional<std::string> tool = ReadWholeArchive(archivePath, hasTool);
  if (!tool) return ReleaseProblem::kDamaged;
  if (!hasTool) return ReleaseProblem::kNoTool;
  const std::optional<FileVersion> version = ReadFileVersion(*tool);
  if (!version) return ReleaseProblem::kNoTool;
  if (version->build != announcedBuild) return ReleaseProblem::kWrongBuild;
  if (!sha256.empty() && !EqualIgnoringCase(sha256, FileDigest(archivePath))) return ReleaseProblem::kWrongDigest;
  return ReleaseProblem::kNone;
}

std::optional<unsigned> InstalledToolBuild(const std::string& toolFolder) {
  if (const std::optional<FileVersion> version = ReadFileVersion(ReadHead(toolFolder + kToolName))) {
    return version->build;
  }
  const unsigned written = platform::ReadProfileInt("u", "v", 0, toolFolder + "ver.ini");
  if (written != 0) return written;
  return std::nullopt;
}
