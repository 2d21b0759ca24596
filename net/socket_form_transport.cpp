/*
 * Posts a form as one HTTP/1.1 request over a plain TCP socket and reads the answer back. Post
 * connects to the server, or to the proxy named by the environment, and builds the head with
 * RequestHead. It sends head and body in one SocketSendAll, then hands the socket to a buffered
 * reader. ReadHead takes the status line and the lower-cased header lines. ReadBody then reads the
 * body as chunks, by its length or to the close, each capped at kLargestAnswer. The constructor's
 * time-out governs the connect, the send and every single read.
 */
#include "net/socket_form_transport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "net/buf_socket.h"
#include "net/http_proxy.h"
#include "net/sockets.h"

namespace {

constexpr std::uint16_t kDefaultPort = 80;
constexpr std::uint32_t kReadBuffer = 16384;
constexpr int kLineLimit = 8192;
// The most of an answer's head, and of its body, that is read: a longer one fails the post.
constexpr std::size_t kLargestAnswer = 65536;

// A line without a colon gives npos + 1, that is 0, so the name is empty and the line is always
// kept; otherwise the name with its colon is sought, case-sensitively, right after a CRLF.
bool HasHeader(const std::string& head, const std::string& line) {
  const std::string name = line.substr(0, line.find(':') + 1);
  return !name.empty() && head.find("\r\n" + name) != std::string::npos;
}

std::string RequestHead(const FormRequest& request, std::uint16_t port, const std::optional<HttpProxy>& proxy) {
  // Port 8080 gives "example.org:8080"; port 80 leaves the bare server name.
  const std::string authority = request.server + (port == kDefaultPort ? "" : ":" + std::to_string(port));
  // Through a proxy the target is the absolute URI; otherwise it is just the path.
  std::string head = "POST " + (proxy ? "http://" + authority + request.path : request.path) + " HTTP/1.1\r\n";
  head += "Host: " + authority + "\r\n";
  for (const std::string& line : request.headers) {
    // Drops a caller line whose name is already in the head, such as Host, or that repeats an
    // earlier caller line.
    if (!HasHeader(head, line)) head += line + "\r\n";
  }
  head += "Content-Length: " + std::to_string(request.body.size()) + "\r\n";
  if (proxy && !proxy->user.empty()) head += ProxyAuthorizationHeader(*proxy) + "\r\n";
  return head + "Connection: close\r\n\r\n";
}

// The reader frees itself and closes its socket at once: a graceful close would wait for the
// server to stop sending, which a server past the answer's bound may never do.
struct ReaderCloser {
  void operator()(BufSocket* reader) const { SocketClose(BufSocketFree(reader, 0), 1); }
};
using Reader = std::unique_ptr<BufSocket, ReaderCloser>;

bool ReadLine(BufSocket* reader, std::string& line, std::uint32_t timeout) {
  char buffer[kLineLimit];
  int incomplete = 0;
  // A line longer than the 8192-byte buffer comes back incomplete and fails, as does any read
  // error.
  if (BufSocketReadLine(reader, buffer, sizeof buffer, &incomplete, timeout) < 0 || incomplete != 0) return false;
  line = buffer;
  return true;
}

// The status and the header lines up to the blank line; false when the head is not HTTP.
bool ReadHead(BufSocket* reader, std::uint32_t timeout, int& status, std::string& headers) {
  std::string line;
  if (!ReadLine(reader, line, timeout) || line.rfind("HTTP/", 0) != 0) return false;
  const std::size_t space = line.find(' ');
  // "HTTP/1.1 404 Not Found" gives 404; a status line with no space gives 0.
  status = space == std::string::npos ? 0 : std::atoi(line.c_str() + space + 1);
  // The leading CRLF lets HeaderValue find the first header the same way as the rest.
  headers = "\r\n";
  while (ReadLine(reader, line, timeout)) {
    if (line.empty()) return true;
    // Names and values are lower-cased in ASCII, so lookups use lower-case names and "Chunked"
    // still matches.
    for (char& c : line) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    headers += line + "\r\n";
    if (headers.size() > kLargestAnswer) return false;
  }
  return false;
}

std::optional<std::string> HeaderValue(const std::string& headers, const std::string& name) {
  const std::size_t at = headers.find("\r\n" + name + ":");
  if (at == std::string::npos) return std::nullopt;
  // Skips the CRLF and the colon. For "\r\ncontent-length: 12" the value starts 17 past the match,
  // the space is then skipped, and the result is "12". Only the first match counts.
  std::size_t start = at + name.size() + 3;
  while (start < headers.size() && headers[start] == ' ') ++start;
  return headers.substr(start, headers.find("\r\n", start) - start);
}

bool ReadExactly(BufSocket* reader, std::uint64_t length, std::string& body, std::uint32_t timeout) {
  // With 60000 bytes already held, a 6000-byte chunk fails, since only 5536 remain. The body never
  // passes the bound, so the subtraction cannot wrap.
  if (length > kLargestAnswer - body.size()) return false;
  char buffer[kReadBuffer];
  while (length > 0) {
    const int read =
        BufSocketRead(reader, buffer, static_cast<int>(std::min<std::uint64_t>(length, sizeof buffer)), timeout);
    if (read <= 0) return false;
    body.append(buffer, static_cast<std::size_t>(read));
    length -= static_cast<std::uint64_t>(read);
  }
  return true;
}

bool ReadChunked(BufSocket* reader, std::string& body, std::uint32_t timeout) {
  std::string line;
  for (;;) {
    if (!ReadLine(reader, line, timeout)) return false;
    char* end = nullptr;
    // "1a;ext" reads as 26; a line with no hex number at its start fails.
    const unsigned long long size = std::strtoull(line.c_str(), &end, 16);
    if (end == line.c_str()) return false;
    if (size == 0) return true;
    // Each chunk's data must be followed by an empty line.
    if (!ReadExactly(reader, size, body, timeout) || !ReadLine(reader, line, timeout) || !line.empty()) return false;
  }
}

bool ReadToClose(BufSocket* reader, std::string& body, std::uint32_t timeout) {
  char buffer[kReadBuffer];
  for (;;) {
    // One byte past the bound may be read, so an over-long body is caught rather than cut short.
    const std::size_t room = kLargestAnswer + 1 - body.size();
    const int read =
        BufSocketRead(reader, buffer, static_cast<int>(std::min<std::size_t>(room, sizeof buffer)), timeout);
    if (read <= 0) return true;
    body.append(buffer, static_cast<std::size_t>(read));
    if (body.size() > kLargestAnswer) return false;
  }
}

bool ReadBody(BufSocket* reader, const std::string& headers, std::string& body, std::uint32_t timeout) {
  const std::optional<std::string> encoding = HeaderValue(headers, "transfer-encoding");
  if (encoding && encoding->find("chunked") != std::string::npos) return ReadChunked(reader, body, timeout);
  if (const std::optional<std::string> length = HeaderValue(headers, "content-length")) {
    // A length that is not a number parses as 0, an empty body.
    return ReadExactly(reader, std::strtoull(length->c_str(), nullptr, 10), body, timeout);
  }
  return ReadToClose(reader, body, timeout);
}

}  // namespace

bool SocketFormTransport::Post(const FormRequest& request, FormResponse& response) {
  const std::uint16_t port = request.port != 0 ? request.port : kDefaultPort;
  const std::optional<HttpProxy> proxy = HttpProxyFromEnvironment();
  const SocketHandle socket = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  if (socket == platform::kInvalidSocket) return false;
  const char* host = proxy ? proxy->host.c_str() : request.server.c_str();
  if (SocketConnectHost(socket, host, proxy ? proxy->port : port, m_dwTimeout, 1) != 0) {
    SocketClose(socket, 1);
    return false;
  }
  const std::string sent = RequestHead(request, port, proxy) + request.body;
  // From here the reader owns the socket, and ReaderCloser closes it on every later return.
  const Reader reader(BufSocketCreate(socket, kReadBuffer));
  if (reader == nullptr) {
    SocketClose(socket, 1);
    return false;
  }
  if (SocketSendAll(socket, sent.data(), static_cast<int>(sent.size()), m_dwTimeout) != static_cast<int>(sent.size())) {
    return false;
  }
  // ReadHead writes response.status directly, so a post that fails in the body may still leave the
  // status set; response.lines is set only on success.
  std::string headers;
  std::string body;
  if (!ReadHead(reader.get(), m_dwTimeout, response.status, headers) ||
      !ReadBody(reader.get(), headers, body, m_dwTimeout)) {
    return false;
  }
  response.lines = AnswerLines(body);
  return true;
}
