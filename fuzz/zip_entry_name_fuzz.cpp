// Entry names of zip archives are outside input: an accepted name must come apart into parts that
// each stay inside the target folder (no separator, drive, zero byte or dots-only part), and the
// parts joined again must be accepted as the same parts. A name starting with a separator is refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "archive/zip_entry_name.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckPart(const std::string& part) {
  Check(!part.empty() && part.find_first_of(std::string_view("/\\:\0", 4)) == std::string::npos);
  Check(part.find_first_not_of(". ") != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name(reinterpret_cast<const char*>(data), size);
  ZipEntryName parsed;
  if (!ParseZipEntryName(name, parsed)) return 0;
  Check(name.front() != '/' && name.front() != '\\');
  Check(!parsed.parts.empty() && parsed.parts.size() <= name.size());
  std::string joined;
  for (std::size_t i = 0; i < parsed.parts.size(); ++i) {
    CheckPart(parsed.parts[i]);
    joined += (i == 0 ? "" : "\\") + parsed.parts[i];
  }
  ZipEntryName again;
  Check(ParseZipEntryName(joined + (parsed.isFolder ? "/" : ""), again));
  Check(again.parts == parsed.parts && again.isFolder == parsed.isFolder);
  return 0;
}
