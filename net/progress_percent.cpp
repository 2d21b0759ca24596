/*
 * Gives the whole percentage done, widening `done` to 64 bits so that done × 100 cannot overflow.
 */
#include "net/progress_percent.h"

#include <cstdint>

std::optional<int> ProgressPercent(const DownloadProgress& progress) {
  if (progress.total == 0) return std::nullopt;
  return static_cast<int>(std::uint64_t{progress.done} * 100 / progress.total);
}

std::string PercentText(int percent) { return std::to_string(percent) + "%"; }
