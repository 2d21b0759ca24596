#include "net/http_proxy.h"

#include <charconv>
#include <cstdlib>

#include "codec/base64.h"
#include "net/http_download.h"

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  // Trailing CR and LF are also removed, so a value that ends with a line break still parses.
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != prefix[i]) return false;
  }
  return true;
}

std::optional<std::uint16_t> Port(std::string_view digits) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Rejects empty input, trailing non-digits ("80x"), overflow of unsigned, port 0 and anything
  // above 65535.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value == 0 || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

// "host", "host:port", "[v6]" or "[v6]:port" into the proxy.
bool ReadHostAndPort(std::string_view address, HttpProxy& proxy) {
  std::string_view host = address;
  std::string_view port;
  // Bracketed form: "[::1]:8080" gives host "::1" and port "8080"; after ']' only nothing or ':'
  // plus a non-empty port is accepted.
  if (address.starts_with('[')) {
    const std::size_t close = address.find(']');
    if (close == std::string_view::npos) return false;
    host = address.substr(1, close - 1);
    const std::string_view rest = address.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    if (!rest.empty()) port = rest.substr(1);
    if (!rest.empty() && port.empty()) return false;
  } else if (const std::size_t colon = address.rfind(':'); colon != std::string_view::npos) {
    host = address.substr(0, colon);
    port = address.substr(colon + 1);
    if (port.empty()) return false;
  }
  const bool bracketed = address.starts_with('[');
  // A bracketed host may hold colons; an unbracketed one may not hold a space, colon or '@'.
  if (host.empty() || (!bracketed && host.find_first_of(" :@") != std::string_view::npos)) return false;
  proxy.host = host;
  // Without a port, `proxy.port` keeps the struct's default.
  if (!port.empty()) {
    const std::optional<std::uint16_t> number = Port(port);
    if (!number) return false;
    proxy.port = *number;
  }
  return true;
}

}  // namespace

std::optional<HttpProxy> ParseHttpProxy(std::string_view value) {
  std::string_view text = Trim(value);
  if (StartsWithIgnoringCase(text, "http://")) {
    text.remove_prefix(7);
  } else if (text.find("://") != std::string_view::npos) {
    return std::nullopt;
  }
  // Keeps everything before the first slash; with no slash, find gives npos and the whole text
  // stays.
  text = text.substr(0, text.find('/'));
  HttpProxy proxy;
  // The last '@' ends the credentials and the first ':' in them splits user from password, so
  // "u:p@ss@host" gives user "u" and password "p@ss".
  if (const std::size_t at = text.rfind('@'); at != std::string_view::npos) {
    const std::string_view credentials = text.substr(0, at);
    const std::size_t colon = credentials.find(':');
    proxy.user = credentials.substr(0, colon);
    if (colon != std::string_view::npos) proxy.password = credentials.substr(colon + 1);
    // "@host" and ":pw@host" name no user and are refused.
    if (proxy.user.empty()) return std::nullopt;
    text = text.substr(at + 1);
  }
  if (!ReadHostAndPort(text, proxy)) return std::nullopt;
  return proxy;
}

std::string ProxyAuthorizationHeader(const HttpProxy& proxy) {
  if (proxy.user.empty()) return std::string();
  std::string credentials;
  Base64Encode((proxy.user + ":" + proxy.password).c_str(), credentials);
  return "Proxy-Authorization: Basic " + credentials;
}

std::optional<HttpProxy> HttpProxyFromEnvironment() {
  // The first non-empty variable decides; if it fails to parse, the other variable is not tried.
  for (const char* name : {"http_proxy", "HTTP_PROXY"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return ParseHttpProxy(value);
  }
  return std::nullopt;
}

void UseEnvironmentProxy(CHttpDownload& download) {
  const std::optional<HttpProxy> proxy = HttpProxyFromEnvironment();
  // Without a proxy, the download's existing proxy settings stay untouched.
  if (!proxy) return;
  download.m_nProxyType = kProxyHttp;
  download.m_strProxyHost = proxy->host;
  download.m_wProxyPort = proxy->port;
  // Authentication is switched on only when the proxy names a user.
  download.m_bProxyAuth = proxy->user.empty() ? 0 : 1;
  download.m_strProxyUser = proxy->user;
  download.m_strProxyPassword = proxy->password;
}
