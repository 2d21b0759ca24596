// URLs and response headers.
#include <algorithm>
#include <charconv>
#include <limits>
#include <string_view>

#include "net/http_download.h"
#include "net/http_text.h"

namespace {

// Content lengths above 2^31 - 1 are refused.
constexpr std::int64_t kLargestLength = std::numeric_limits<std::int32_t>::max();

// The value behind the first `name` in the header, up to the next CR LF, trimmed; false when
// the name is missing or its value has no line end. `lower` is the header in lower case.
bool HeaderValue(const std::string& header, const std::string& lower, const std::string& name, std::string& value) {
  // The name is searched in the lowered copy and the value is cut from `header` at the same
  // offsets; this works because Lowered keeps every byte position.
  const std::size_t found = lower.find(name);
  if (found == std::string::npos) return false;
  const std::size_t start = found + name.size();
  const std::size_t end = header.find("\r\n", start);
  if (end == std::string::npos) return false;
  value = Trimmed(header.substr(start, end - start));
  return true;
}

// The status code between the first and second space of the status line; false without them.
bool StatusOf(const std::string& header, int& status) {
  const std::size_t end = header.find("\r\n");
  if (end == std::string::npos) return false;
  const std::string line = Trimmed(header.substr(0, end));
  const std::size_t first = line.find(' ');
  if (first == std::string::npos) return false;
  const std::size_t second = line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  // "HTTP/1.1 200 OK" yields "200". The code is clamped to ±99999, so the cast to int cannot
  // overflow.
  const std::int64_t code = LeadingNumber(line.substr(first + 1, second - first - 1));
  status = static_cast<int>(std::max<std::int64_t>(std::min<std::int64_t>(code, 99999), -99999));
  return true;
}

// Takes the decimal digits at the start of `text` (at least one, within 64 bits) into `value`.
bool TakeNumber(std::string_view& text, std::uint64_t& value) {
  // from_chars takes no sign or leading space, and a value beyond 64 bits sets an error, so both
  // fail here.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

bool TakeChar(std::string_view& text, char c) {
  if (text.empty() || text.front() != c) return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

int CHttpDownload::ParseURL(const std::string& url, std::string& host, std::string& object, std::uint16_t& port) {
  const std::string text = Trimmed(url);
  host.clear();
  object.clear();
  port = 0;
  const std::size_t scheme = text.find("://");
  // The scheme is compared case-insensitively, and only http is accepted.
  if (scheme == std::string::npos || Lowered(text.substr(0, scheme + 3)) != "http://") return 0;
  const std::string rest = text.substr(scheme + 3);
  const std::size_t slash = rest.find('/');
  if (slash == std::string::npos) return 0;
  object = rest.substr(slash);
  const std::string hostPort = rest.substr(0, slash);
  // The first colon splits off the port; without one the port is 80.
  const std::size_t colon = hostPort.find(':');
  if (colon == std::string::npos) {
    host = hostPort;
    port = 80;
  } else {
    host = hostPort.substr(0, colon);
    port = static_cast<std::uint16_t>(LeadingNumber(hostPort.substr(colon + 1)));
  }
  return 1;
}

int CHttpDownload::ParseResponse(const std::string& header, std::uint32_t& contentLength, int& status,
                                 std::time_t& lastModified) {
  contentLength = 0;
  status = 0;
  // Without a Last-Modified header, the current time stands as the modification time.
  lastModified = std::time(nullptr);
  const std::string lower = Lowered(header);
  if (!StatusOf(header, status)) return kResponseUnusable;
  // Checked in this order: 5xx, then 3xx goes to FollowRedirect, then the other 4xx; every code
  // below 300, 206 included, continues.
  if (status >= 500) return kResponseServerError;
  if (status >= 300 && status <= 399) return FollowRedirect(header, lower);
  if (status >= 400) return kResponseUnusable;

  std::string value;
  // A response without Content-Length is unusable.
  if (!HeaderValue(header, lower, "content-length:", value)) return kResponseUnusable;
  const std::int64_t length = LeadingNumber(value);
  if (length < 0 || length > kLargestLength) return kResponseUnusable;  // sizes are below 2 GiB
  contentLength = static_cast<std::uint32_t>(length);
  if (HeaderValue(lower, lower, "last-modified:", value)) lastModified = ParseHttpDate(value);
  return kResponseBody;
}

// Takes the Location of a redirect into the engine's URL: absolute, a path on the same
// server, or relative to the current URL with "../" steps.
int CHttpDownload::FollowRedirect(const std::string& header, const std::string& lower) {
  std::string location;
  if (!HeaderValue(header, lower, "location:", location)) return kResponseUnusable;
  if (location.find("http://") == std::string::npos) {
    for (char& c : location) {
      if (c == '\\') c = '/';
    }
    if (location.starts_with("/")) {
      m_strObject = location;
      m_strUrl = "http://" + m_strHost;
      if (m_wPort != 80) m_strUrl += ':' + std::to_string(m_wPort);
      m_strUrl += location;
      return kResponseRedirected;
    }
    // Each "../" erases everything up to and including it and adds one step.
    int steps = 0;
    for (std::size_t up = location.find("../"); up != std::string::npos; up = location.find("../")) {
      location.erase(0, up + 3);
      ++steps;
    }
    std::string base = m_strUrl;
    for (int cut = 0; cut <= steps; ++cut) {
      const std::size_t slash = base.rfind('/');
      if (slash != std::string::npos) base.erase(slash);
    }
    location = base + "/" + location;
  }
  m_strUrl = location;
  // ParseURL derives the new host, object and port from the rebuilt URL.
  return ParseURL(m_strUrl, m_strHost, m_strObject, m_wPort) ? kResponseRedirected : kResponseUnusable;
}

std::string CHttpDownload::ResponseValidator(const std::string& header) {
  const std::string lower = Lowered(header);
  std::string value;
  // The leading CR LF makes the names match only at the start of a line. An ETag counts only when
  // quoted (a weak "W/" tag does not); otherwise Last-Modified is used.
  const bool strongTag = HeaderValue(header, lower, "\r\netag:", value) && value.starts_with("\"");
  if (!strongTag && !HeaderValue(header, lower, "\r\nlast-modified:", value)) return std::string();
  // A value with any control byte gives an empty validator.
  const bool plainText =
      std::none_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  return plainText ? value : std::string();
}

bool CHttpDownload::ParseContentRange(const std::string& header, ContentRange& range) {
  std::string value;
  if (!HeaderValue(header, Lowered(header), "\r\ncontent-range:", value)) return false;
  const std::string unit = "bytes ";
  // The unit is compared case-insensitively.
  if (Lowered(value.substr(0, unit.size())) != unit) return false;
  std::string_view text(value);
  text.remove_prefix(unit.size());
  // find_first_not_of gives npos when only spaces follow; min clamps it to the length.
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  ContentRange parsed;
  // Only the exact form first-last/complete passes, for example "bytes 100-199/1000"; "*" as the
  // complete length, or trailing text, fails.
  if (!TakeNumber(text, parsed.first) || !TakeChar(text, '-') || !TakeNumber(text, parsed.last) ||
      !TakeChar(text, '/') || !TakeNumber(text, parsed.complete) || !text.empty()) {
    return false;
  }
  // The range must satisfy first <= last < complete.
  if (parsed.first > parsed.last || parsed.last >= parsed.complete) return false;
  range = parsed;
  return true;
}
