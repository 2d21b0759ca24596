#pragma once
// What every receiver of the download engine's progress messages shows: the whole percentage done.
#include <optional>
#include <string>

#include "net/download_progress.h"

// done × 100 / total, whole, for any 32-bit sizes; nothing when `total` is 0 (the receiver then
// leaves its display as it is).
std::optional<int> ProgressPercent(const DownloadProgress& progress);

// "%d%%": the percentage as a label shows it.
std::string PercentText(int percent);
