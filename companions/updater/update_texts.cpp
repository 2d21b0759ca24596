/*
 * Maps update stages and outcomes to the texts the updater's window shows, and decides which
 * outcomes offer a retry.
 */
#include "companions/updater/update_texts.h"

#include <cstdint>

std::string StageText(UpdateStage stage) {
  switch (stage) {
    case UpdateStage::kDownloading:
      return "正在下载升级包…";
    case UpdateStage::kChecking:
      return "正在校验升级包…";
    case UpdateStage::kWaitingForTool:
      return "正在等待飞车Tavrix退出…";
    case UpdateStage::kReplacing:
      return "正在替换文件…";
    case UpdateStage::kStartingTool:
      return "正在启动新版本…";
  }
  // Only a value outside the enum reaches here, giving an empty status line.
  return {};
}

std::string OutcomeText(UpdateOutcome outcome) {
  switch (outcome) {
    case UpdateOutcome::kUpdated:
      // Empty, because the dialog closes on a finished update instead of showing a text.
      return {};
    case UpdateOutcome::kDownloadFailed:
      return "升级失败：下载升级包失败，请检查网络后重试。";
    case UpdateOutcome::kNotNewer:
      return "升级失败：公布的版本不比已安装的版本新，文件未改动。";
    case UpdateOutcome::kUnsigned:
      return "升级失败：升级包没有发布者的签名，文件未改动。";
    case UpdateOutcome::kBadSignature:
      return "升级失败：升级包的签名无效，不是发布者发布的，已删除，文件未改动。";
    case UpdateOutcome::kWrongName:
      return "升级失败：升级包的签名属于另一个文件，已删除，文件未改动。";
    case UpdateOutcome::kDamaged:
      return "升级失败：升级包已损坏。";
    case UpdateOutcome::kNoTool:
      return "升级失败：升级包中没有飞车Tavrix程序。";
    case UpdateOutcome::kWrongBuild:
      return "升级失败：升级包的版本与公布的版本不符。";
    case UpdateOutcome::kWrongDigest:
      return "升级失败：升级包的校验值与公布的不符。";
    case UpdateOutcome::kToolStillRuns:
      return "升级失败：飞车Tavrix没有退出，文件未改动。";
    case UpdateOutcome::kReplaceFailed:
      return "升级失败：无法替换文件，已恢复原来的版本。";
    case UpdateOutcome::kNewToolSilent:
      return "升级失败：新版本没有正常启动，已恢复原来的版本。";
    case UpdateOutcome::kUndoFailed:
      return "升级失败：未能恢复全部文件，下次启动时将继续恢复。";
  }
  return {};
}

bool CanRetry(UpdateOutcome outcome) {
  // kToolStillRuns is retryable too: nothing was replaced, and the checked archive stays in the
  // folder.
  return outcome == UpdateOutcome::kDownloadFailed || outcome == UpdateOutcome::kToolStillRuns;
}

std::string DownloadText(std::uint64_t done, std::uint64_t total) {
  // A zero total means the size is not known yet, and the plain stage text avoids dividing by
  // zero. Example: 450 of 1000 bytes gives "45%".
  if (total == 0) return StageText(UpdateStage::kDownloading);
  return StageText(UpdateStage::kDownloading) + " " + std::to_string(done * 100 / total) + "%";
}
