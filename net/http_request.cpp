// One request: the connection (direct or through a proxy), the request text and the header of
// the response.
#include <cstdlib>
#include <cstring>
#include <limits>

#include "codec/base64.h"
#include "net/http_download.h"
#include "net/http_text.h"
#include "net/socks.h"
#include "net/working_file.h"
#include "platform/files.h"

namespace {

constexpr std::uint32_t kReaderSize = 10240;
constexpr int kHeaderLine = 1025;
constexpr std::size_t kLargestHeader = 65536;
constexpr int kMostRedirects = 20;
constexpr std::uint64_t kLargestFile = std::numeric_limits<std::int32_t>::max();

std::string BasicCredentials(const std::string& user, const std::string& password) {
  std::string encoded;
  Base64Encode((user + ":" + password).c_str(), encoded);
  return encoded;
}

}  // namespace

bool CHttpDownload::Connect() {
  Disconnect();
  m_sock = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  m_pReader = BufSocketCreate(m_sock, kReaderSize);
  return m_pReader != nullptr;
}

void CHttpDownload::Disconnect() {
  if (m_pReader != nullptr) BufSocketFree(m_pReader, 0);
  m_pReader = nullptr;
  if (m_sock != platform::kInvalidSocket) SocketClose(m_sock, 1);
  m_sock = platform::kInvalidSocket;
}

bool CHttpDownload::ConnectProxy() {
  return SocketConnectHost(m_sock, m_strProxyHost.c_str(), m_wProxyPort, m_dwConnectTimeout, 1) == 0;
}

int CHttpDownload::OpenSocks4(std::uint32_t address) {
  if (!ConnectProxy()) return kRequestFailed;
  if (Socks4Request(m_sock, 1, m_wPort, address, m_strProxyUser.c_str(), m_dwSendTimeout) != 0) return kRequestFailed;
  SocksReply reply;
  if (SocksReadReply(m_pReader, &reply, kSocks4Reply, m_dwRecvTimeout) != 0) return kRequestFailed;
  return SocksReplyOk(&reply, kSocks4Reply) ? kRequestReady : kRequestFailed;
}

int CHttpDownload::OpenSocks4a() {
  const std::uint32_t address = SocketResolve(m_strHost.c_str(), 1);
  if (address != platform::kNoAddress) return OpenSocks4(address);
  if (!ConnectProxy()) return kRequestFailed;
  if (Socks4aRequest(m_sock, 1, m_wPort, m_strHost.c_str(), m_strProxyUser.c_str(), m_dwSendTimeout) != 0) {
    return kRequestFailed;
  }
  SocksReply reply;
  if (SocksReadReply(m_pReader, &reply, kSocks4aReply, m_dwRecvTimeout) != 0) return kRequestFailed;
  return SocksReplyOk(&reply, kSocks4aReply) ? kRequestReady : kRequestFailed;
}

// Method selection, and user name and password when the proxy chooses them.
int CHttpDownload::Socks5Authenticate() {
  const unsigned char methods[2] = {0, 2};  // none, user name and password
  if (Socks5MethodRequest(m_sock, m_bProxyAuth ? 2 : 1, methods, m_dwSendTimeout) != 0) return kRequestFailed;
  SocksReply reply;
  if (SocksReadReply(m_pReader, &reply, kSocks5MethodReply, m_dwRecvTimeout) != 0) return kRequestFailed;
  if (!SocksReplyOk(&reply, kSocks5MethodReply)) return kRequestFailed;
  if (reply.status == 0) return kRequestReady;
  if (reply.status != 2 || !m_bProxyAuth) return kRequestHopeless;
  if (Socks5AuthRequest(m_sock, m_strProxyUser.c_str(), m_strProxyPassword.c_str(), m_dwSendTimeout) != 0) {
    return kRequestFailed;
  }
  if (SocksReadReply(m_pReader, &reply, kSocks5UserPasswordReply, m_dwRecvTimeout) != 0) return kRequestFailed;
  return SocksReplyOk(&reply, kSocks5UserPasswordReply) ? kRequestReady : kRequestFailed;
}

// The CONNECT request: the address when the host resolves here, else its name for the proxy.
int CHttpDownload::Socks5Connect() {
  unsigned char address[256];
  std::uint8_t addressType = 1;
  const std::uint32_t resolved = SocketResolve(m_strHost.c_str(), 1);
  if (resolved != platform::kNoAddress) {
    std::memcpy(address, &resolved, 4);
  } else {
    if (m_strHost.size() > 255) return kRequestFailed;  // longer than its length byte allows
    addressType = 3;
    address[0] = static_cast<unsigned char>(m_strHost.size());
    std::memcpy(address + 1, m_strHost.data(), m_strHost.size());
  }
  if (Socks5ConnectRequest(m_sock, 1, addressType, address, m_wPort, m_dwSendTimeout) != 0) return kRequestFailed;
  SocksReply reply;
  const int read = SocksReadReply(m_pReader, &reply, kSocks5Reply, m_dwRecvTimeout);
  std::free(reply.addressBytes);
  if (read != 0) return kRequestFailed;
  return SocksReplyOk(&reply, kSocks5Reply) ? kRequestReady : kRequestFailed;
}

int CHttpDownload::OpenSocks5() {
  if (!ConnectProxy()) return kRequestFailed;
  const int authenticated = Socks5Authenticate();
  return authenticated == kRequestReady ? Socks5Connect() : authenticated;
}

int CHttpDownload::OpenPath() {
  switch (m_nProxyType) {
    case kProxyNone:
      return SocketConnectHost(m_sock, m_strHost.c_str(), m_wPort, m_dwConnectTimeout, 1) == 0 ? kRequestReady
                                                                                               : kRequestFailed;
    case kProxyHttp:
      return ConnectProxy() ? kRequestReady : kRequestFailed;
    case kProxySocks4:
      return OpenSocks4(SocketResolve(m_strHost.c_str(), 1));
    case kProxySocks4a:
      return OpenSocks4a();
    case kProxySocks5:
      return OpenSocks5();
    default:
      return kRequestHopeless;
  }
}

// A working file of 2 GiB or more: no Range can name its end.
bool CHttpDownload::WorkingFileTooLarge() const {
  std::uint64_t size = 0;
  return !m_bForce && platform::FileSize(m_strTempPath, size) && size > kLargestFile;
}

// The request text; `ranged` tells whether it asks for the rest of the working file.
std::string CHttpDownload::BuildRequest(int head, bool& ranged) {
  std::string request = head ? "HEAD " : "GET ";
  request += (m_nProxyType == kProxyHttp ? m_strUrl : m_strObject) + " HTTP/1.1\r\n";
  if (m_nProxyType == kProxyHttp && m_bProxyAuth) {
    request += "Proxy-Authorization: Basic " + BasicCredentials(m_strProxyUser, m_strProxyPassword) + "\r\n";
  }
  if (m_bServerAuth) {
    request += "Authorization: Basic " + BasicCredentials(m_strServerUser, m_strServerPassword) + "\r\n";
  }
  request += "Accept: */*\r\n";
  request += "Cache-Control: no-cache\r\n";
  request += "Connection: Keep-Alive\r\n";
  request += "Host: " + m_strHost + "\r\n";
  request += "Pragma: no-cache\r\n";
  ranged = false;
  std::uint64_t size = 0;
  if (!m_bForce && platform::FileSize(m_strTempPath, size)) {
    m_dwDone = static_cast<std::uint32_t>(size);
    if (size > 0) {
      ranged = true;
      request += "Range: bytes=" + std::to_string(size) + "-\r\n";
      const std::string validator = StoredValidator(m_strTempPath);
      if (!validator.empty()) request += "If-Range: " + validator + "\r\n";
    }
  }
  request += "User-Agent: " + m_strUserAgent + "\r\n";
  request += "\r\n";
  return request;
}

// Reads the header up to its empty line; complete lines end with CR LF, and the pieces of a
// line longer than the line buffer are joined without a break.
int CHttpDownload::ReadHeader(std::string& header) {
  char line[kHeaderLine];
  bool lineEnded = true;
  for (;;) {
    std::memset(line, 0, sizeof line);
    int incomplete = 0;
    if (BufSocketReadLine(m_pReader, line, sizeof line, &incomplete, m_dwRecvTimeout) != 0) return kRequestFailed;
    // The line feed that ends a long line arrives alone: it is no empty line.
    if (line[0] == '\0' && incomplete == 0 && lineEnded) return kRequestReady;
    header += line;
    if (incomplete == 0) header += "\r\n";
    lineEnded = incomplete == 0;
    if (header.size() > kLargestHeader) return kRequestHopeless;
  }
}

int CHttpDownload::TakeResponse(const std::string& header, bool ranged) {
  std::uint32_t contentLength = 0;
  int status = 0;
  const int parsed = ParseResponse(header, contentLength, status, m_timeLastModified);
  if (parsed != kResponseBody) return parsed;
  m_dwContentLength = contentLength;
  m_strValidator = ResponseValidator(header);
  if (status == 206) return TakePart(header, ranged);
  m_bResumed = 0;
  m_dwDone = 0;
  m_dwTotal = contentLength;
  return kResponseBody;
}

// A 206 answer continues what the working file holds (nothing unless a Range was asked): its
// range begins at the bytes held, spans the body, and belongs to a file of the complete length
// this download already knows, if any; that length becomes the total. Any other part would
// splice a wrong file together.
int CHttpDownload::TakePart(const std::string& header, bool ranged) {
  const std::uint32_t held = ranged ? m_dwDone : 0;
  ContentRange range;
  const bool fits = ParseContentRange(header, range) && range.first == held &&
                    range.last - range.first + 1 == m_dwContentLength &&
                    (m_dwTotal == 0 || range.complete == m_dwTotal);
  if (!fits) return ranged ? kResponseStartOver : kResponseUnusable;
  if (range.complete > kLargestFile) return kResponseUnusable;
  m_bResumed = ranged ? 1 : 0;
  m_dwDone = held;
  m_dwTotal = static_cast<std::uint32_t>(range.complete);
  return ContinuesWorkingFile() ? kResponseBody : kResponseStartOver;
}

// False for a part of a file other than the one the working file began: a server that ignores
// If-Range may answer 206 from a changed file.
bool CHttpDownload::ContinuesWorkingFile() const {
  if (!m_bResumed) return true;
  const std::string stored = StoredValidator(m_strTempPath);
  return stored.empty() || stored == m_strValidator;
}

int CHttpDownload::SendRequest(int head) {
  int redirects = 0;
  for (;;) {
    m_dwDone = 0;
    m_dwContentLength = 0;
    if (!Connect()) return kRequestNoSocket;
    if (m_bStop) return kRequestStopped;
    const int opened = OpenPath();
    if (opened != kRequestReady) return opened;
    if (m_bStop) return kRequestStopped;

    if (WorkingFileTooLarge()) return kRequestHopeless;
    bool ranged = false;
    const std::string request = BuildRequest(head, ranged);
    const int length = static_cast<int>(request.size());
    if (SocketSendAll(m_sock, request.data(), length, m_dwSendTimeout) < length) {
      if (SocketGetLastError() != platform::kSocketErrorTimedOut) return kRequestFailed;
      if (OutOfPatience()) return kRequestStalled;
      continue;
    }
    if (m_bStop) return kRequestStopped;

    std::string header;
    const int read = ReadHeader(header);
    if (read != kRequestReady) return read;
    switch (TakeResponse(header, ranged)) {
      case kResponseBody:
        return kRequestReady;
      case kResponseStartOver:
        if (!DeleteWorkingFile()) return kRequestHopeless;
        continue;  // fetch the whole file
      case kResponseServerError:
        return kRequestFailed;
      case kResponseRedirected:
        if (++redirects > kMostRedirects) return kRequestHopeless;
        continue;
      default:
        return kRequestHopeless;
    }
  }
}
