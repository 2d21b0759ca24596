/*
 * Picks a free stem in the diagnostics folder, writes the text and, when given, the picture under
 * it, and reports which writes succeeded.
 */
#include "app/diagnostic_files.h"

#include "platform/files.h"
#include "platform/output_file.h"

namespace {

// Ten thousand saves in one second is more than any player makes.
constexpr int kMostStemsPerMoment = 10000;

bool StemTaken(const std::string& folder, const std::string& stem) {
  return platform::FileExists(folder + stem + ".txt") || platform::FileExists(folder + stem + ".png");
}

}  // namespace

SavedDiagnostic SaveDiagnosticFiles(const std::string& folder, const std::string& stem, const std::string& text,
                                    const std::string& png) {
  SavedDiagnostic saved;
  // The folder's trailing separator is cut off before the directory is made; an empty folder, or
  // one that cannot be made, gives an empty stem and nothing written.
  if (folder.empty() || !platform::MakeDirectory(folder.substr(0, folder.size() - 1))) return saved;
  saved.stem = stem;
  // A stem counts as taken when either of its files exists: with "X.txt" and "X-2.png" present,
  // the result is "X-3". Past 10000 tries an empty result comes back.
  for (int n = 2; StemTaken(folder, saved.stem); ++n) {
    if (n > kMostStemsPerMoment) return {};
    saved.stem = stem + "-" + std::to_string(n);
  }
  if (!png.empty()) saved.picture = platform::WriteWholeFile(folder + saved.stem + ".png", png);
  saved.text = platform::WriteWholeFile(folder + saved.stem + ".txt", text);
  return saved;
}
