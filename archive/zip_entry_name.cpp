#include "archive/zip_entry_name.h"

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// ".." and the names Windows trims to it or to nothing ("...", ".. ", ". ").
bool IsOnlyDotsAndSpaces(std::string_view part) { return part.find_first_not_of(". ") == std::string_view::npos; }

}  // namespace

bool ParseZipEntryName(std::string_view name, ZipEntryName& parsed) {
  parsed = {};
  if (name.empty() || IsSeparator(name.front())) return false;
  if (name.find(':') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && !IsSeparator(name[end])) ++end;
    const std::string_view part = name.substr(start, end - start);
    const bool named = !part.empty() && part != ".";
    if (named && IsOnlyDotsAndSpaces(part)) return false;
    if (named) parsed.parts.emplace_back(part);
    // A name ending in a separator or "." is a folder's.
    parsed.isFolder = !named;
    start = end + 1;
  }
  return !parsed.parts.empty();
}
