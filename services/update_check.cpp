#include "services/update_check.h"

#include <algorithm>

#include "base/debug_trace.h"
#include "base/window_messages.h"
#include "platform/files.h"
#include "platform/profile_file.h"
#include "services/version_request.h"
#include "signing/signature_check.h"
#include "signing/trusted_keys.h"

namespace {

constexpr const char* kNetworkFailure = "网络连接失败，请稍后重试！";
constexpr const char* kUpToDate = "您已是最新版本，无需更新！";
constexpr const char* kNoticeCaption = "提示";
constexpr const char* kUpdaterVersionFile = "ToolVer.ini";
constexpr const char* kWorkingFileSuffix = ".down";
constexpr const char* kSignatureSuffix = ".sig";
constexpr int kDownloaded = 0;
constexpr int kAlreadyCurrent = 1;

// The failure ends the check; the user hears of it only after asking for the check.
int Fail(UpdateCheckContext& context) {
  if (context.m_bManualUpdateCheck != 0) context.showMessage(kNetworkFailure, context.appName);
  return 0;
}

// The number its leading decimal digits write; 0 when there are none.
int LeadingNumber(const std::string& text) {
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') break;
    value = std::min<long long>(value * 10 + (c - '0'), 0x7FFFFFFF);
  }
  return static_cast<int>(value);
}

// The downloaded updater's signature, fetched afresh from beside its address: the publisher's for
// that address's file name and the offered number, or the reason it is not.
SignatureCheck CheckUpdaterSignature(UpdateCheckContext& context, const std::string& url, int offered,
                                     const std::string& download) {
  const std::string signature = download + kSignatureSuffix;
  platform::RemoveFile(signature);
  platform::RemoveFile(signature + kWorkingFileSuffix);
  const int result = context.download(url + kSignatureSuffix, signature);
  const SignatureCheck check =
      result == kDownloaded || result == kAlreadyCurrent
          ? CheckSignature(download, signature, static_cast<unsigned>(offered), SignedFileName(url), TrustedKeys())
          : SignatureCheck::kUnsigned;
  platform::RemoveFile(signature);
  return check;
}

// Downloads the updater anew when the installed one is older than the service's or missing. Only
// an updater the publisher signed for this address and number replaces the installed one, whose
// number ToolVer.ini then records; any other is deleted and the installed one serves on.
bool RefreshUpdater(UpdateCheckContext& context, const ToolVersion& version) {
  const std::string versionFile = context.appPath + kUpdaterVersionFile;
  const int installed = static_cast<int>(platform::ReadProfileInt("UpdateVer", "ver", 2, versionFile));
  const int offered = LeadingNumber(version.updSoftVer);
  const std::string program = context.appPath + kUpdaterProgram;
  DebugTrace("strUpdateToolUrl2============= = %s\n", version.updSoftDownUrl.c_str());
  DebugTrace("strFileNewName1 = %s\n", program.c_str());
  DebugTrace("strSoftUrl = %s\n", version.softDownUrl.c_str());
  if (installed >= offered && platform::FileExists(program)) return true;
  if (version.updSoftDownUrl.empty()) return false;
  const std::string download = context.appPath + kUpdaterDownload;
  platform::RemoveFile(download + kWorkingFileSuffix);
  const int result = context.download(version.updSoftDownUrl, download);
  if (result != kDownloaded && result != kAlreadyCurrent) return false;
  const SignatureCheck check = CheckUpdaterSignature(context, version.updSoftDownUrl, offered, download);
  if (check != SignatureCheck::kGood) {
    DebugTrace("updater %s refused: %s\n", version.updSoftDownUrl.c_str(), SignatureCheckName(check));
    platform::RemoveFile(download);
    return platform::FileExists(program);
  }
  // One replacing rename: a failed one leaves the installed updater in place.
  if (platform::RenameFile(download, program)) {
    platform::WriteProfileText("UpdateVer", "ver", std::to_string(offered), versionFile);
  }
  return true;
}

UpdateSoftRecord RecordOf(const UpdateCheckContext& context, const ToolVersion& version) {
  UpdateSoftRecord record;
  record.hMainWnd = context.mainWindowHandle;
  record.szSoftVer = version.softVer;
  record.szSoftDownUrl = version.softDownUrl;
  record.szSoftHandworkDownUrl = version.softHandworkDownUrl;
  record.szAppPath = context.appPath;
  record.uExitMsg = WM_UPDATE_EXIT;
  record.szSoftUpDesc = version.softUpDesc;
  record.szSoftUpDate = version.softUpDate;
  return record;
}

int RunCheck(UpdateCheckContext& context) {
  ToolVersion version;
  if (!RequestToolVersion(context.transport, version)) return Fail(context);
  if (version.updSoftVer.empty()) return Fail(context);
  if (!RefreshUpdater(context, version)) return Fail(context);
  if (version.softVer.empty()) return Fail(context);
  const int offered = LeadingNumber(version.softVer);
  DebugTrace("nSoftNetVer = %d\n", offered);
  DebugTrace("nSoftLocalVer = %d\n", kToolBuild);
  if (kToolBuild >= offered) {
    if (context.m_bManualUpdateCheck != 0) context.showMessage(kUpToDate, kNoticeCaption);
    return 0;
  }
  if (version.softDownUrl.empty()) return Fail(context);
  context.m_pUpdateRecord = std::make_unique<UpdateRecordBytes>(PackUpdateSoftRecord(RecordOf(context, version)));
  context.m_updateBlock.Publish(kSharedRecordSize, context.mappingName.c_str(), context.m_pUpdateRecord->data());
  context.mainWindow->Post(WM_UPDATE_LAUNCH, 0, 0);
  return 1;
}

}  // namespace

int CheckForUpdate(UpdateCheckContext& context) {
  const int result = RunCheck(context);
  context.m_bUpdateChecking = 0;
  return result;
}

void StartUpdateCheck(const std::shared_ptr<UpdateCheckContext>& context, platform::Workers& workers) {
  int idle = 0;
  if (!context->m_bUpdateChecking.compare_exchange_strong(idle, 1)) return;
  if (!workers.Start([context] { CheckForUpdate(*context); })) context->m_bUpdateChecking = 0;
}

void CheckForUpdateOnRequest(const std::shared_ptr<UpdateCheckContext>& context, platform::Workers& workers) {
  context->m_bManualUpdateCheck = 1;
  StartUpdateCheck(context, workers);
}
