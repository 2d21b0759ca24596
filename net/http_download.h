#pragma once
// One file over HTTP/1.1 into a local file: resumption through the ".down" working file,
// redirects, retries by policy, the up-to-date test and progress messages. One engine per
// download, run by Download on a worker thread; Stop may come from any other thread.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

#include "net/buf_socket.h"
#include "net/download_progress.h"
#include "platform/message_target.h"
#include "platform/output_file.h"
#include "platform/time.h"

// Results of Download.
enum : int {
  kDownloadDone = 0,
  kDownloadUpToDate = 1,
  kDownloadStopped = 2,
  kDownloadEmptyUrl = 3,
  kDownloadBadUrl = 4,
  kDownloadEmptyPath = 5,
  kDownloadHopeless = 6,
  kDownloadFailed = 7,
  kDownloadRetriesOut = 8,
  kDownloadBadRetryMode = 9,
  kDownloadEmptyFile = 11,
  kDownloadCannotOpen = 12,
  kDownloadCannotSeek = 13,
  kDownloadCannotMove = 14,  // the complete working file could not take the final name
  kDownloadStalled = 15,     // no new byte over the bounded run of requests or time; the working file stays
};

// Results of SendRequest.
// kRequestNoSocket: no socket could be made here for the moment; the working file stays.
// kRequestStalled: the bound of requests or time without a new byte was reached.
enum : int {
  kRequestReady = 0,
  kRequestFailed = 1,
  kRequestStopped = 2,
  kRequestHopeless = 3,
  kRequestNoSocket = 4,
  kRequestStalled = 5
};

// Results of ParseResponse; kResponseStartOver only of the engine's own judgement of a response:
// a part the working file cannot take, so the whole file is asked for.
enum : int {
  kResponseBody = 0,
  kResponseServerError = 1,
  kResponseRedirected = 2,
  kResponseUnusable = 3,
  kResponseStartOver = 4
};

// The Content-Range of a 206 answer: its first and last byte and the complete length.
struct ContentRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::uint64_t complete = 0;
};

// Proxy types.
enum : int { kProxyNone = 0, kProxyHttp = 1, kProxySocks4 = 3, kProxySocks4a = 4, kProxySocks5 = 5 };

class CHttpDownload {
 public:
  explicit CHttpDownload(platform::Time& time = platform::SystemTime());
  ~CHttpDownload();
  CHttpDownload(const CHttpDownload&) = delete;
  CHttpDownload& operator=(const CHttpDownload&) = delete;

  int Download(const std::string& url, const std::string& localPath, int force);
  // Progress messages to `window` as message `uMsg`; off when `enable` is 0 or the window is gone.
  void SetNotify(platform::MessageTarget* window, unsigned uMsg, std::uint32_t user1, std::uint32_t user2,
                 std::uint32_t user3, int enable);
  void Stop() { m_bStop = 1; }

  // Connects, sends one request ("HEAD" when `head`, else "GET") and reads the response header.
  int SendRequest(int head);
  static int ParseURL(const std::string& url, std::string& host, std::string& object, std::uint16_t& port);
  int ParseResponse(const std::string& header, std::uint32_t& contentLength, int& status, std::time_t& lastModified);
  // An RFC 1123 date (lower case) taken as local time.
  static std::time_t ParseHttpDate(const std::string& text);
  // The validator If-Range may carry: the response's strong ETag, else its Last-Modified text.
  static std::string ResponseValidator(const std::string& header);
  // "Content-Range: bytes first-last/complete" with first <= last < complete; false for a missing
  // header, another unit, an unknown ("*") complete length or anything malformed.
  static bool ParseContentRange(const std::string& header, ContentRange& range);
  bool Connect();
  void Disconnect();

  std::string m_strUrl;
  std::string m_strLocalPath;
  std::string m_strTempPath;
  std::atomic<int> m_bStop{0};
  int m_bForce = 0;
  int m_bResumed = 0;
  std::uint32_t m_dwTotal = 0;
  std::uint32_t m_dwDone = 0;
  std::uint32_t m_dwUser1 = 0xFFFFFFFF;
  std::uint32_t m_dwUser2 = 0xFFFFFFFF;
  std::uint32_t m_dwUser3 = 0;
  std::uint32_t m_dwContentLength = 0;
  std::uint32_t m_dwReceived = 0;
  std::time_t m_timeLastModified = 0;
  std::string m_strUserAgent = "HttpDownload/2.0";
  std::uint32_t m_dwConnectTimeout = 10000;
  std::uint32_t m_dwRecvTimeout = 10000;
  std::uint32_t m_dwSendTimeout = 10000;
  int m_nRetryMode = 0;
  std::uint32_t m_nRetryCount = 0;
  std::uint32_t m_dwRetryDelay = 0;
  std::uint32_t m_nMaxRetries = 0;
  int m_bNotify = 0;
  platform::MessageTarget* m_hNotifyWnd = nullptr;
  unsigned m_uNotifyMsg = 0;
  int m_bServerAuth = 0;
  std::string m_strServerUser;
  std::string m_strServerPassword;
  std::string m_strProxyHost;
  std::uint16_t m_wProxyPort = 0;
  int m_nProxyType = kProxyNone;
  int m_bProxyAuth = 0;
  std::string m_strProxyUser;
  std::string m_strProxyPassword;
  std::string m_strHost;
  std::string m_strObject;
  std::string m_strFileName;
  std::uint16_t m_wPort = 80;
  SocketHandle m_sock = platform::kInvalidSocket;
  BufSocket* m_pReader = nullptr;

  // Pause after each body block (ms); 0 lets the engine run at full speed.
  std::uint32_t m_dwBlockPause = 10;
  // Pause before requesting again after a failed receive or write (ms), so that a server that
  // drops every connection does not make a hot loop.
  std::uint32_t m_dwReconnectPause = 500;
  // Validator of the current response (its strong ETag, else its Last-Modified text): kept beside
  // a working file it began, and sent back as If-Range when resuming that file.
  std::string m_strValidator;
  // A download gives up (kDownloadStalled) once this many requests in a row, or this much time (ms),
  // brought no byte beyond the most the working file held during it: a server that closes after its
  // header, or sends the same bytes again and again, cannot hold the worker for ever.
  std::uint32_t m_nMaxIdleRequests = 20;
  std::uint32_t m_dwMaxIdleTime = 60000;

 private:
  int OpenPath();
  int OpenSocks4(std::uint32_t address);
  int OpenSocks4a();
  int OpenSocks5();
  int Socks5Authenticate();
  int Socks5Connect();
  bool ConnectProxy();
  bool WorkingFileTooLarge() const;
  std::string BuildRequest(int head, bool& ranged);
  int ReadHeader(std::string& header);
  int TakeResponse(const std::string& header, bool ranged);
  int TakePart(const std::string& header, bool ranged);
  bool ContinuesWorkingFile() const;
  int FollowRedirect(const std::string& header, const std::string& lower);
  int ReceiveBody(bool& firstResponse);
  int ReceiveBlocks(platform::OutputFile& file);
  int RequestAgain(platform::OutputFile& file);
  int AfterFailedRequest();
  bool OutOfPatience();
  void NoteProgress();
  bool UpToDate() const;
  bool DeleteWorkingFile();
  int Finish();
  void Notify(int kind);
  void Pause(std::uint32_t milliseconds);

  platform::Time& m_time;
  std::uint32_t m_nIdleRequests = 0;
  std::uint64_t m_lastProgressTime = 0;
  std::uint32_t m_dwMostHeld = 0;
};
