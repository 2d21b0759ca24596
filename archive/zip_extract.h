#pragma once
// Unpacking a zip archive into a folder, for the updater and the bonus tools.
#include <string>

// Extracts every entry of `archive` with its folders under `directory`, which must be an existing
// folder (paths in the system code page; the current directory is left alone). Each file gets its
// entry's time and is left writable. Every entry name is checked first: when one could reach
// outside `directory` nothing is written. An entry is written beside its place and moved there
// only when it read back whole with its checksum right, so a damaged archive leaves no partial
// file under an entry's name (the entries before the damage stay extracted). False when the
// archive is missing or unreadable, the folder is missing, or any entry could not be extracted.
bool ExtractZipToDir(const std::string& archive, const std::string& directory);
