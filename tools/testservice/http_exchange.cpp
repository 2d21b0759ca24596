/*
 * Serves one accepted connection. A SOCKS 4 handshake runs first when the first byte is 4. Then
 * one request head is read up to its blank line, and its body is read by Content-Length. The
 * request is logged, FindRoute picks its route, and Answer builds the reply. Answer applies the
 * route's directives in a fixed order: delay, stall, drop, fail-first, countdown, the body source,
 * the service answers, the range, and then the length. ServiceState is shared by all connections,
 * and its lock guards the per-path counters and the log file.
 */
#include "tools/testservice/http_exchange.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "tools/testservice/body_pattern.h"
#include "tools/testservice/incoming.h"
#include "tools/testservice/secure_service.h"
#include "tools/testservice/socks_gate.h"

namespace testservice {
namespace {

// When this many bytes have been buffered without finding the blank line, the connection ends
// without an answer.
constexpr std::size_t kLargestRequestHead = 65536;

struct Request {
  std::string method;
  std::string path;
  std::string head;  // as received
  std::string body;  // as many bytes as Content-Length announced
};

// Only ASCII letters change, so the lowered copy keeps every offset of the original.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The value of a request header (name in lower case), or empty.
std::string HeaderOf(const std::string& head, const std::string& name) {
  // The search starts at a CRLF, so the request line never matches. The value is cut from the
  // original head, so its case is kept. For example, "\r\nRange: bytes=5-" with the name "range"
  // skips 8 characters and one space and yields "bytes=5-".
  const std::string lower = Lower(head);
  const std::size_t found = lower.find("\r\n" + name + ":");
  if (found == std::string::npos) return std::string();
  const std::size_t start = head.find_first_not_of(' ', found + name.size() + 3);
  return head.substr(start, head.find("\r\n", start) - start);
}

// The value of a route's header (name in lower case), or empty.
std::string RouteHeader(const Route& route, const std::string& name) {
  for (const std::string& header : route.headers) {
    const std::size_t colon = header.find(':');
    if (Lower(header.substr(0, colon)) == name) return header.substr(header.find_first_not_of(' ', colon + 1));
  }
  return std::string();
}

bool ParseRequest(const std::string& head, Request& request) {
  const std::size_t first = head.find(' ');
  // The target lies between the first two spaces. Without both spaces the line is no request.
  const std::size_t second = head.find(' ', first + 1);
  if (first == std::string::npos || second == std::string::npos) return false;
  request.method = head.substr(0, first);
  std::string target = head.substr(first + 1, second - first - 1);
  if (Lower(target.substr(0, 7)) == "http://") {  // a proxy request names the whole URL
    const std::size_t slash = target.find('/', 7);
    target = slash == std::string::npos ? "/" : target.substr(slash);
  }
  request.path = target;
  request.head = head;
  return true;
}

std::string WithPort(std::string text, std::uint16_t port) {
  // Each pass searches from the start again. The inserted digits never contain "{port}", so the
  // loop ends.
  for (std::size_t at = text.find("{port}"); at != std::string::npos; at = text.find("{port}")) {
    text.replace(at, 6, std::to_string(port));
  }
  return text;
}

// Connection: close is always added. A false result tells the caller not to send the body.
bool SendHead(TcpConnection& connection, const std::string& status, const std::vector<std::string>& headers) {
  std::string head = "HTTP/1.1 " + status + "\r\n";
  for (const std::string& header : headers) head += header + "\r\n";
  head += "Connection: close\r\n\r\n";
  return connection.SendAll(head.data(), head.size());
}

void SendStatusOnly(TcpConnection& connection, const std::string& status) {
  SendHead(connection, status, {"Content-Length: 0"});
}

// The countdown's next hop, or empty when it has arrived.
std::string CountdownLocation(const Route& route, const std::string& path) {
  const std::size_t stem = route.path.size() - 1;
  const std::size_t slash = path.find('/', stem);
  int hops = 0;
  std::from_chars(path.data() + stem, path.data() + (slash == std::string::npos ? path.size() : slash), hops);
  if (hops <= 0) return std::string();
  return path.substr(0, stem) + std::to_string(hops - 1) + (slash == std::string::npos ? "" : path.substr(slash));
}

bool FailsThisTime(const Route& route, const Request& request, ServiceState& state) {
  if (route.failFirst == 0) return false;
  const std::lock_guard<std::mutex> guard(state.lock);
  // Every request is counted, failed ones included, and the key is the path alone. With fail-first
  // 2, requests 1 and 2 of a path fail and request 3 is answered.
  return ++state.requestsByPath[request.path] <= route.failFirst;
}

// The start of the body to send for a Range request the route honours; 0 for the whole body.
// A validator in If-Range that is not the route's own asks for the whole body.
std::uint64_t RangeStart(const Route& route, const Request& request) {
  if (!route.ranges) return 0;
  const std::string range = HeaderOf(request.head, "range");
  if (!range.starts_with("bytes=")) return 0;
  const std::string validator = HeaderOf(request.head, "if-range");
  if (!route.ignoresIfRange && !validator.empty() && validator != RouteHeader(route, "etag") &&
      validator != RouteHeader(route, "last-modified")) {
    return 0;
  }
  std::uint64_t start = 0;
  // Only the start of "bytes=N-" is read, and any end is ignored. A start that does not parse
  // stays 0, so the whole body is sent.
  std::from_chars(range.data() + 6, range.data() + range.size(), start);
  return start;
}

void SendBody(TcpConnection& connection, Incoming& in, const Route& route, const std::string& body) {
  std::size_t length = body.size();
  // The body is cut to the smaller of the two limits. After a stall the connection stays open
  // until the peer closes it.
  if (route.dropAfter && *route.dropAfter < length) length = *route.dropAfter;
  if (route.stallAfter && *route.stallAfter < length) length = *route.stallAfter;
  connection.SendAll(body.data(), length);
  if (route.stallAfter) in.AwaitClose();
}

// One line "METHOD /path" for the request, once it has been read whole.
void LogRequest(const Request& request, ServiceState& state) {
  if (state.logFile.empty()) return;
  const std::lock_guard<std::mutex> guard(state.lock);
  // The file is opened for each request. The lock keeps appends from concurrent connections apart.
  std::ofstream(state.logFile, std::ios::binary | std::ios::app) << request.method << " " << request.path << "\n";
}

void Answer(TcpConnection& connection, Incoming& in, const Route& route, const Request& request,
            const std::string& socksSummary, ServiceState& state) {
  // The delay comes before every other directive, stall and drop included.
  if (route.delay) std::this_thread::sleep_for(std::chrono::milliseconds(*route.delay));
  if (route.stall) return in.AwaitClose();
  if (route.versionService == VersionAnswer::kDrop) return;  // closed without an answer
  if (FailsThisTime(route, request, state)) return SendStatusOnly(connection, route.failStatus);
  if (route.countdown) {
    const std::string next = CountdownLocation(route, request.path);
    if (!next.empty()) {
      SendHead(connection, "302 Found", {"Location: " + next, "Content-Length: 0"});
      return;
    }
  }
  // Echo takes precedence over a pattern, and a pattern over the route body. Echo sends the SOCKS
  // summary line, then the head and body as received.
  std::string body = route.echo      ? (socksSummary.empty() ? "" : socksSummary + "\r\n") + request.head + request.body
                     : route.pattern ? PatternBytes(0, route.patternLength, route.patternSeed)
                                     : route.body;
  // Each service answers from the request body and replaces the chosen body. A body the service
  // cannot read gets 400.
  if (route.versionService) {
    const std::optional<std::string> answer = AnswerVersionRequest(request.body, *route.versionService, route.body);
    if (!answer) return SendStatusOnly(connection, "400 Bad Request");
    body = *answer;
  }
  if (route.loginService) {
    const std::optional<std::string> answer = AnswerLoginRequest(request.body, *route.loginService);
    if (!answer) return SendStatusOnly(connection, "400 Bad Request");
    body = *answer;
  }
  if (route.secureKey) {
    const std::optional<std::string> answer = AnswerSecureRequest(request.body, *route.secureKey, route.body);
    if (!answer) return SendStatusOnly(connection, "400 Bad Request");
    body = *answer;
  }
  std::string status = route.status;
  std::vector<std::string> headers;
  for (const std::string& header : route.headers) headers.push_back(WithPort(header, state.port));
  const std::uint64_t start = RangeStart(route, request);
  // A start of 0 never gets 416, even for an empty body.
  if (start >= body.size() && start > 0) return SendStatusOnly(connection, "416 Range Not Satisfiable");
  if (start > 0) {
    status = "206 Partial Content";
    // For example, a 10-byte body with "bytes=4-" gets "Content-Range: bytes 4-9/10" and
    // Content-Length 6.
    headers.push_back("Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(body.size() - 1) + "/" +
                      std::to_string(body.size()));
  }
  if (!route.noLength) {
    // An announced length is sent as it stands, even when it differs from the bytes that follow.
    headers.push_back("Content-Length: " + std::to_string(route.announcedLength.value_or(body.size() - start)));
  }
  // HEAD gets the same headers, including the length, but no body.
  if (!SendHead(connection, status, headers) || request.method == "HEAD") return;
  SendBody(connection, in, route, body.substr(start));
}

}  // namespace

void ServeConnection(TcpConnection connection, ServiceState& state) {
  Incoming in(connection);
  std::string socksSummary;
  // Peek gives -1 on a closed connection. In that case the head read below fails too.
  if (in.Peek() == 4 && !PassSocks4Gate(in, connection, socksSummary)) return;
  std::string head;
  Request request;
  if (!in.ReadThrough("\r\n\r\n", kLargestRequestHead, head) || !ParseRequest(head, request)) return;
  const std::string length = HeaderOf(head, "content-length");
  // strtoull gives 0 for a value that is not a number, so the request is read with an empty body.
  if (!length.empty() && !in.ReadExact(std::strtoull(length.c_str(), nullptr, 10), request.body)) return;
  LogRequest(request, state);
  const Route* route = FindRoute(state.routes, request.method, request.path);
  if (route == nullptr) {
    SendStatusOnly(connection, "404 Not Found");
  } else {
    Answer(connection, in, *route, request, socksSummary, state);
  }
  // Shutting down sending marks the end of the answer. The server then drains whatever the peer
  // still sends until it closes.
  connection.ShutdownSending();
  in.AwaitClose();
}

}  // namespace testservice
