#pragma once
// What the updater checks in a downloaded release before it touches anything: the archive reads
// whole, holds the tool whose version resource carries the announced build number, and, when the
// service announced one, has the announced SHA-256 digest.
#include <string>

enum class ReleaseProblem {
  kNone,
  kDamaged,      // not a zip archive, cut off, or an entry that does not read back whole
  kNoTool,       // no Tavrix.exe at the archive's top, or one without a version resource
  kWrongBuild,   // the tool inside is another build than the announced one
  kWrongDigest,  // the archive's digest differs from the announced one
};

// `sha256` is 64 hexadecimal digits in either case, or empty when none was announced.
ReleaseProblem CheckRelease(const std::string& archivePath, unsigned announcedBuild, const std::string& sha256);
