// The download: request, up-to-date test, body into the working file, retry policies.
#include <algorithm>
#include <vector>

#include "net/download_progress.h"
#include "net/http_download.h"
#include "net/http_text.h"
#include "net/working_file.h"
#include "platform/files.h"
#include "platform/output_file.h"

namespace {

constexpr std::uint32_t kBlockSize = 10240;
constexpr std::int64_t kSameTimeSlack = 2;  // seconds either way
constexpr int kGoOn = -1;                   // request again

// The last component of the path, or the whole path when that is shorter than 2 characters.
std::string FileNameOf(const std::string& object) {
  std::size_t slash = object.rfind('/');
  if (slash == std::string::npos) slash = object.rfind('\\');
  if (slash == std::string::npos) return object;
  const std::string name = object.substr(slash + 1);
  return name.size() < 2 ? object : name;
}

// A scheme names itself before the first "/": a "://" further on belongs to the path or query.
bool HasScheme(const std::string& url) {
  const std::size_t scheme = url.find("://");
  return scheme != std::string::npos && scheme < url.find('/');
}

}  // namespace

CHttpDownload::CHttpDownload(platform::Time& time) : m_time(time), m_lastProgressTime(time.NowMilliseconds()) {}

CHttpDownload::~CHttpDownload() { Disconnect(); }

void CHttpDownload::SetNotify(platform::MessageTarget* window, unsigned uMsg, std::uint32_t user1, std::uint32_t user2,
                              std::uint32_t user3, int enable) {
  if (!enable || window == nullptr || !window->Exists()) {
    m_bNotify = 0;
    m_hNotifyWnd = nullptr;
    m_uNotifyMsg = 0;
    return;
  }
  m_bNotify = 1;
  m_hNotifyWnd = window;
  m_uNotifyMsg = uMsg;
  m_dwUser1 = user1;
  m_dwUser2 = user2;
  m_dwUser3 = user3;
}

void CHttpDownload::Notify(int kind) {
  if (!m_bNotify || m_hNotifyWnd == nullptr) return;
  DownloadProgress progress{kind, m_dwTotal, m_dwDone, m_strFileName, m_dwUser1, m_dwUser2, m_dwUser3};
  m_hNotifyWnd->Send(m_uNotifyMsg, kProgressWParam, reinterpret_cast<std::intptr_t>(&progress));
}

void CHttpDownload::Pause(std::uint32_t milliseconds) {
  if (milliseconds != 0) m_time.Pause(milliseconds);
}

bool CHttpDownload::UpToDate() const {
  std::int64_t modified = 0;
  std::uint64_t size = 0;
  if (!platform::FileModifiedTime(m_strLocalPath, modified) || !platform::FileSize(m_strLocalPath, size)) return false;
  const std::int64_t apart = modified - static_cast<std::int64_t>(m_timeLastModified);
  return apart >= -kSameTimeSlack && apart <= kSameTimeSlack && size == m_dwTotal;
}

// Deletes the working file so that the next request starts from byte 0; false when there is
// none, or it cannot be deleted.
bool CHttpDownload::DeleteWorkingFile() {
  if (!platform::FileExists(m_strTempPath) || !platform::RemoveFile(m_strTempPath)) return false;
  platform::RemoveFile(ValidatorPath(m_strTempPath));
  return true;
}

// Counts one more request; true when the run of requests without a new byte, or its time, has
// reached its bound.
bool CHttpDownload::OutOfPatience() {
  if (m_time.NowMilliseconds() - m_lastProgressTime >= m_dwMaxIdleTime) return true;
  return ++m_nIdleRequests > m_nMaxIdleRequests;
}

// A byte beyond the most the working file held during this download ends the run without progress;
// bytes received again after a start from byte 0 do not.
void CHttpDownload::NoteProgress() {
  if (m_dwDone <= m_dwMostHeld) return;
  m_dwMostHeld = m_dwDone;
  m_nIdleRequests = 0;
  m_lastProgressTime = m_time.NowMilliseconds();
}

int CHttpDownload::Finish() {
  Disconnect();
  if (!platform::RenameFile(m_strTempPath, m_strLocalPath)) return kDownloadCannotMove;
  platform::RemoveFile(ValidatorPath(m_strTempPath));
  platform::SetFileModifiedTime(m_strLocalPath, m_timeLastModified);
  return kDownloadDone;
}

// After a failed receive or write: the next request resumes from what the file holds.
int CHttpDownload::RequestAgain(platform::OutputFile& file) {
  file.Close();
  Pause(m_dwReconnectPause);
  return kGoOn;
}

// Appends the body block by block: kDownloadDone once all of it is in the file,
// kDownloadStopped, or kGoOn.
int CHttpDownload::ReceiveBlocks(platform::OutputFile& file) {
  std::vector<char> block(kBlockSize + 1, 0);
  m_dwReceived = 0;
  while (m_dwReceived < m_dwContentLength) {
    if (m_bStop) return kDownloadStopped;
    const auto wanted = static_cast<int>(std::min(kBlockSize, m_dwContentLength - m_dwReceived));
    const int received = BufSocketRead(m_pReader, block.data(), wanted, m_dwRecvTimeout);
    if (received < 1) return RequestAgain(file);
    Pause(m_dwBlockPause);
    if (!file.Write(block.data(), static_cast<std::uint32_t>(received))) return RequestAgain(file);
    m_dwReceived += static_cast<std::uint32_t>(received);
    m_dwDone += static_cast<std::uint32_t>(received);
    NoteProgress();
    Notify(kProgressData);
  }
  return file.Close() ? kDownloadDone : RequestAgain(file);
}

// The body of a ready response into the working file: a result, or kGoOn.
int CHttpDownload::ReceiveBody(bool& firstResponse) {
  if (m_dwContentLength == 0) return kDownloadEmptyFile;
  if (!m_bForce && UpToDate()) return kDownloadUpToDate;
  platform::OutputFile file;
  if (!file.Open(m_strTempPath)) return kDownloadCannotOpen;
  if (m_bResumed) {
    if (!file.SeekToEnd()) return kDownloadCannotSeek;
  } else if (!StoreValidator(m_strTempPath, m_strValidator) || !file.Truncate()) {
    return kDownloadCannotOpen;
  }
  m_strFileName = FileNameOf(m_strObject);
  if (firstResponse && m_bNotify) {
    Notify(kProgressStart);
    Notify(kProgressSize);
    Notify(kProgressData);
  }
  firstResponse = false;
  const int received = ReceiveBlocks(file);
  if (received != kDownloadDone) return received;
  // A part that ends before the file does: the next request asks for the rest.
  return m_dwDone == m_dwTotal ? Finish() : kGoOn;
}

int CHttpDownload::AfterFailedRequest() {
  switch (m_nRetryMode) {
    case 0:
      return DeleteWorkingFile() ? kGoOn : kDownloadFailed;
    case 1:
      if (m_nRetryCount > m_nMaxRetries) return kDownloadRetriesOut;
      ++m_nRetryCount;
      Pause(m_dwRetryDelay);
      return kGoOn;
    case 2:
      Pause(m_dwRetryDelay);
      return kGoOn;
    default:
      return kDownloadBadRetryMode;
  }
}

int CHttpDownload::Download(const std::string& url, const std::string& localPath, int force) {
  m_bStop = 0;
  m_bForce = force;
  m_nRetryCount = 0;
  m_strUrl = Trimmed(url);
  if (m_strUrl.empty()) return kDownloadEmptyUrl;
  if (!ParseURL(m_strUrl, m_strHost, m_strObject, m_wPort)) {
    if (HasScheme(m_strUrl)) return kDownloadBadUrl;  // a scheme, but no usable URL
    m_strUrl = "http://" + m_strUrl;
    if (!ParseURL(m_strUrl, m_strHost, m_strObject, m_wPort)) return kDownloadBadUrl;
  }
  m_strLocalPath = Trimmed(localPath);
  if (m_strLocalPath.empty()) return kDownloadEmptyPath;
  m_strTempPath = m_strLocalPath + ".down";

  bool firstResponse = true;
  m_dwReceived = m_dwDone = m_dwTotal = m_dwContentLength = m_dwMostHeld = m_nIdleRequests = 0;
  m_lastProgressTime = m_time.NowMilliseconds();
  for (;;) {
    if (OutOfPatience()) return kDownloadStalled;
    int result = kGoOn;
    switch (SendRequest(0)) {
      case kRequestReady:
        result = ReceiveBody(firstResponse);
        break;
      case kRequestFailed:
        result = m_bStop ? kDownloadStopped : AfterFailedRequest();
        break;
      case kRequestStopped:
        return kDownloadStopped;
      case kRequestStalled:
        return kDownloadStalled;
      case kRequestNoSocket:
        result = m_nRetryMode == 0 ? kDownloadFailed : AfterFailedRequest();
        break;
      default:
        result = DeleteWorkingFile() ? kGoOn : kDownloadHopeless;
        break;
    }
    if (result != kGoOn) return result;
  }
}
