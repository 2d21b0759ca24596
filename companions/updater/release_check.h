#pragma once
// What the updater checks in a downloaded release before it touches anything: the archive reads
// whole, holds the tool whose version resource carries the announced build number, and, when the
// service announced one, has the announced SHA-256 digest. The archive's signature is checked
// before this (signing/); the tool is read at most 64 MiB, every other entry only streamed through.
#include <optional>
#include <string>

enum class ReleaseProblem {
  kNone,
  kDamaged,      // not a zip archive, cut off, an entry that does not read back whole, or a huge tool
  kNoTool,       // no Tavrix.exe at the archive's top, or one without a version resource
  kWrongBuild,   // the tool inside is another build than the announced one
  kWrongDigest,  // the archive's digest differs from the announced one
};

// `sha256` is 64 hexadecimal digits in either case, or empty when none was announced.
ReleaseProblem CheckRelease(const std::string& archivePath, unsigned announcedBuild, const std::string& sha256);

// The build of the tool installed in the folder (ending in a separator): its program's version
// resource, else the number the tool writes into ver.ini at every start; nothing when neither says.
std::optional<unsigned> InstalledToolBuild(const std::string& toolFolder);
