// Form posts through WinINet: one session per post, the system's proxy settings (or the proxy
// that http_proxy names, with its credentials), the flags and headers the form post gives, and
// time-outs short enough that a silent server cannot hold a caller for minutes.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "net/form_transport.h"
#include "net/http_proxy.h"

namespace {

constexpr DWORD_PTR kContext = 1;
constexpr DWORD kTimeout = 10000;  // ms, for connecting, sending and each receive
// The most of an answer's body that is read: a longer one fails the post.
constexpr std::size_t kLargestAnswer = 65536;

// Closes a WinINet handle when it goes.
class InternetHandle {
 public:
  explicit InternetHandle(HINTERNET handle) : handle_(handle) {}
  ~InternetHandle() {
    if (handle_ != nullptr) InternetCloseHandle(handle_);
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  HINTERNET Get() const { return handle_; }

 private:
  HINTERNET handle_;
};

HINTERNET OpenSession(const std::optional<HttpProxy>& proxy) {
  if (!proxy) return InternetOpenA("Tavrix", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  const std::string server = "http=" + proxy->host + ":" + std::to_string(proxy->port);
  return InternetOpenA("Tavrix", INTERNET_OPEN_TYPE_PROXY, server.c_str(), nullptr, 0);
}

// Sets the time-outs named. On Windows a session's time-outs pass to its connections and requests;
// Wine's requests keep only their own send and receive time-outs, so both are given them. A WinINet
// that refuses one still posts.
void SetTimeouts(HINTERNET handle, std::initializer_list<DWORD> options) {
  DWORD timeout = kTimeout;
  for (const DWORD option : options) InternetSetOptionA(handle, option, &timeout, sizeof timeout);
}

// The answer to its end; false when a read fails or the answer passes its bound.
bool ReadAnswer(HINTERNET file, std::string& answer) {
  char buffer[8192];
  for (;;) {
    const auto wanted = static_cast<DWORD>(std::min(sizeof buffer, kLargestAnswer + 1 - answer.size()));
    DWORD read = 0;
    if (!InternetReadFile(file, buffer, wanted, &read)) return false;
    if (read == 0) return true;
    answer.append(buffer, read);
    if (answer.size() > kLargestAnswer) return false;
  }
}

// Adds the form's headers, and the proxy's credentials as downloads give them, and sends the body.
bool Send(HINTERNET file, const FormRequest& request, const std::optional<HttpProxy>& proxy) {
  std::vector<std::string> headers = request.headers;
  if (proxy && !proxy->user.empty()) headers.push_back(ProxyAuthorizationHeader(*proxy));
  for (const std::string& header : headers) {
    HttpAddRequestHeadersA(file, header.c_str(), static_cast<DWORD>(-1), HTTP_ADDREQ_FLAG_ADD_IF_NEW);
  }
  std::string body = request.body;
  return HttpSendRequestA(file, nullptr, 0, body.data(), static_cast<DWORD>(body.size())) != FALSE;
}

// The status and the answer's lines.
bool Receive(HINTERNET file, FormResponse& response) {
  // A request that drew no HTTP answer at all (the connection dropped) failed on the network. Some
  // WinINet implementations take a connection closed without a byte for an answer with status 0.
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(file, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) || status == 0) {
    return false;
  }
  std::string answer;
  if (!ReadAnswer(file, answer)) return false;
  response.status = static_cast<int>(status);
  response.lines = AnswerLines(answer);
  return true;
}

class WinInetFormTransport final : public FormTransport {
 public:
  bool Post(const FormRequest& request, FormResponse& response) override {
    const std::optional<HttpProxy> proxy = HttpProxyFromEnvironment();
    const InternetHandle session(OpenSession(proxy));
    if (session.Get() == nullptr) return false;
    SetTimeouts(session.Get(),
                {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT});
    const INTERNET_PORT port = request.port != 0 ? request.port : INTERNET_DEFAULT_HTTP_PORT;
    const InternetHandle connection(InternetConnectA(session.Get(), request.server.c_str(), port, nullptr, nullptr,
                                                     INTERNET_SERVICE_HTTP, 0, kContext));
    if (connection.Get() == nullptr) return false;
    const InternetHandle file(HttpOpenRequestA(connection.Get(), "POST", request.path.c_str(), nullptr, nullptr,
                                               nullptr, INTERNET_FLAG_EXISTING_CONNECT, kContext));
    if (file.Get() == nullptr) return false;
    SetTimeouts(file.Get(), {INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT});
    return Send(file.Get(), request, proxy) && Receive(file.Get(), response);
  }
};

}  // namespace

FormTransport& SystemFormTransport() {
  static WinInetFormTransport transport;
  return transport;
}
