#pragma once
// Unpacking a zip archive into a folder, for the updater and the bonus tools.
#include <cstdint>
#include <string>

// How much one archive may unpack to, and where. A release or a café client fits well within the
// defaults; a zip bomb (a small archive that inflates to far more) does not.
struct ZipLimits {
  std::uint64_t totalBytes = std::uint64_t{1} << 30;  // all entries' files together: 1 GiB
  std::uint32_t entries = 10000;                      // files and folders
  // When not empty, every entry is this folder or lies in it (the name's first part, exactly).
  std::string topFolder{};
};

// Extracts every entry of `archive` with its folders under `directory`, which must be an existing
// folder (paths in the system code page; the current directory is left alone). Each file gets its
// entry's time and is left writable. Entries are streamed to their files, never held whole in memory.
//
// Nothing is written when an entry name could reach outside `directory` or outside the limits' top
// folder, or when the archive holds more entries or declares more bytes than `limits` allow. Every entry is first
// written beside its place and must inflate to exactly the size its header declares, with its checksum right; only when
// all of them did are they moved into place. So a damaged, lying or oversized archive changes nothing
// under `directory`: its files and the folders it made are removed again.
//
// False when the archive is missing or unreadable, the folder is missing, the archive is refused,
// or any entry could not be extracted.
bool ExtractZipToDir(const std::string& archive, const std::string& directory, const ZipLimits& limits = {});
