#include "companions/updater/release_check.h"

#include <fstream>
#include <optional>

#include "codec/sha256.h"
#include "companions/updater/pe_version.h"
#include "unzip.h"

namespace {

constexpr const char* kToolName = "Tavrix.exe";

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Reads the current entry to its end; false when it does not inflate or its checksum differs.
bool ReadEntry(unzFile archive, std::string& content) {
  if (unzOpenCurrentFile(archive) != UNZ_OK) return false;
  char buffer[16384];
  int read = 0;
  while ((read = unzReadCurrentFile(archive, buffer, sizeof buffer)) > 0) content.append(buffer, read);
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
    if (unzGetCurrentFileInfo64(archive, nullptr, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK ||
        !ReadEntry(archive, content)) {
      tool.reset();
      break;
    }
    if (EqualIgnoringCase(name, kToolName)) {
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
