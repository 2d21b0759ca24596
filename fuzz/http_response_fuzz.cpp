// Everything a download server sends is outside input: the response header (status, lengths,
// redirects, dates, validators, content ranges), the URLs it redirects to, and the lines the
// reader splits the stream into. The first two bytes choose the reader's ring and line buffer sizes.
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "net/buf_socket.h"
#include "net/http_download.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckUrl(const std::string& text) {
  std::string host;
  std::string object;
  std::uint16_t port = 0;
  if (!CHttpDownload::ParseURL(text, host, object, port)) {
    Check(host.empty() && object.empty() && port == 0);
    return;
  }
  Check(!object.empty() && object[0] == '/');
  Check(host.find('/') == std::string::npos);
  Check(text.find(host) != std::string::npos && text.find(object) != std::string::npos);
}

void CheckResponse(const std::string& header) {
  CHttpDownload engine;
  engine.m_strUrl = "http://host:81/a/b/c.zip";
  CHttpDownload::ParseURL(engine.m_strUrl, engine.m_strHost, engine.m_strObject, engine.m_wPort);
  std::uint32_t contentLength = 0;
  int status = 0;
  std::time_t lastModified = 0;
  const int result = engine.ParseResponse(header, contentLength, status, lastModified);
  Check(result >= kResponseBody && result <= kResponseUnusable);
  Check(result == kResponseBody || contentLength == 0);
  Check(contentLength <= 0x7FFFFFFFu);
  if (result == kResponseRedirected) Check(!engine.m_strObject.empty() && engine.m_strObject[0] == '/');

  for (char c : CHttpDownload::ResponseValidator(header)) Check(static_cast<unsigned char>(c) >= 0x20);
  ContentRange range;
  if (CHttpDownload::ParseContentRange(header, range)) Check(range.first <= range.last && range.last < range.complete);
  CHttpDownload::ParseHttpDate(header);
}

// Splits the bytes into lines through a real socket and checks what the reader stores.
void CheckLines(const std::string& bytes, std::uint32_t ringSize, int bufferSize) {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return;
  const bool written =
      bytes.empty() || write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
  close(ends[1]);
  BufSocket* reader = BufSocketCreate(ends[0], ringSize);
  Check(reader != nullptr);
  std::vector<char> line(static_cast<std::size_t>(bufferSize));
  std::size_t stored = 0;
  std::size_t lineEnds = 0;
  for (std::size_t calls = 0; written && calls <= bytes.size() + 1; ++calls) {
    int incomplete = 7;
    const int result = BufSocketReadLine(reader, line.data(), bufferSize, &incomplete, 1000);
    Check(reader->count <= reader->size && reader->writePos == (reader->readPos + reader->count) % reader->size);
    if (bufferSize < 2) {
      Check(result == 0 && incomplete == 1 && (bufferSize == 0 || line[0] == '\0'));
      break;
    }
    const std::size_t length = std::strlen(line.data());
    Check(length <= static_cast<std::size_t>(bufferSize - 1));
    Check(std::memchr(line.data(), '\n', length) == nullptr);
    stored += length;
    if (result == -1) {
      Check(incomplete == -1);
      break;
    }
    Check(incomplete == 0 || incomplete == 1);
    if (incomplete == 0) ++lineEnds;
  }
  // Every byte was stored, or was a line feed, or a carriage return dropped before one.
  if (written && bufferSize >= 2 && bytes.find('\0') == std::string::npos) {
    Check(stored + lineEnds <= bytes.size() && bytes.size() <= stored + 2 * lineEnds);
  }
  BufSocketFree(reader, 0);
  close(ends[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint32_t ringSize = 1 + data[0] % 64;
  const int bufferSize = data[1] % 80;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  CheckUrl(text);
  CheckResponse(text);
  CheckLines(text, ringSize, bufferSize);
  return 0;
}
