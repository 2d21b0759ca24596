#pragma once
// What the updater's window says at each stage of an update and at its end.
#include <cstdint>
#include <string>

#include "companions/updater/update_job.h"

std::string StageText(UpdateStage stage);
// Empty for a finished update.
std::string OutcomeText(UpdateOutcome outcome);
// Only a failed download can be tried again as it stands: its working file is kept.
bool CanRetry(UpdateOutcome outcome);
// "正在下载升级包… 45%": the share of the total, when the total is known.
std::string DownloadText(std::uint64_t done, std::uint64_t total);
