// 206 answers against a peer that answers each request as the case scripts it: a part joins the
// working file only when its Content-Range starts at the bytes held and names the file's length;
// any other part makes the engine fetch the whole file instead of splicing a wrong one.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "net/http_download.h"
#include "tests/net/recorders.h"
#include "tests/net/test_peer.h"
#include "tests/temp_dir.h"
#include "tools/testservice/body_pattern.h"

namespace {

const std::string kPartialData = testservice::PatternBytes(0, 12000);
const std::string kOther = testservice::PatternBytes(0, 13000, 9);

std::string Whole(const std::string& file) {
  return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(file.size()) + "\r\n\r\n" + file;
}

// A 206 answer with the Content-Range line given (none when empty) and `length` bytes of `file`
// from `from` as its body.
std::string Part(const std::string& contentRange, const std::string& file, std::size_t from, std::size_t length) {
  std::string answer = "HTTP/1.1 206 Partial Content\r\n";
  if (!contentRange.empty()) answer += "Content-Range: " + contentRange + "\r\n";
  return answer + "Content-Length: " + std::to_string(length) + "\r\n\r\n" + file.substr(from, length);
}

// An answer that announces the whole file and closes after `sent` bytes of it.
std::string Cut(const std::string& file, std::size_t sent) {
  return Whole(file).substr(0, Whole(file).size() - file.size() + sent);
}

// The Range line of a request head; "-" when it has none.
std::string RangeOf(const std::string& head) {
  const std::size_t at = head.find("\r\nRange: ");
  if (at == std::string::npos) return "-";
  return head.substr(at + 9, head.find("\r\n", at + 2) - at - 9);
}

struct PartCase {
  const char* name;
  std::size_t held;  // bytes of kPartialData in the working file beforehand
  std::vector<std::string> answers;
  int result;
  std::optional<std::string> file;
  std::vector<std::string> ranges;  // the Range of each request
};

TEST(PartialAnswers, ContentRangeDecidesWhetherAPartJoinsTheWorkingFile) {
  const PartCase cases[] = {
      {"right start",
       5000,
       {Part("bytes 5000-11999/12000", kPartialData, 5000, 7000)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-"}},
      {"wrong start",
       5000,
       {Part("bytes 0-6999/12000", kPartialData, 0, 7000), Whole(kPartialData)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-", "-"}},
      {"a part that ends before the file: the rest is asked for",
       5000,
       {Part("bytes 5000-7999/12000", kPartialData, 5000, 3000),
        Part("bytes 8000-11999/12000", kPartialData, 8000, 4000)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-", "bytes=8000-"}},
      {"no Content-Range",
       5000,
       {Part("", kPartialData, 0, 7000), Whole(kPartialData)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-", "-"}},
      {"malformed Content-Range",
       5000,
       {Part("bytes 5000-11999", kPartialData, 5000, 7000), Whole(kPartialData)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-", "-"}},
      {"unknown complete length",
       5000,
       {Part("bytes 5000-11999/*", kPartialData, 5000, 7000), Whole(kPartialData)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-", "-"}},
      {"a range other than the body",
       5000,
       {Part("bytes 5000-9999/12000", kPartialData, 5000, 7000), Whole(kPartialData)},
       kDownloadDone,
       kPartialData,
       {"bytes=5000-", "-"}},
      {"the complete length changes within the download",
       0,
       {Cut(kPartialData, 5000), Part("bytes 5000-12999/13000", kOther, 5000, 8000), Whole(kOther)},
       kDownloadDone,
       kOther,
       {"-", "bytes=5000-", "-"}},
      {"a whole file as a 206 without Range asked",
       0,
       {Part("bytes 0-11999/12000", kPartialData, 0, 12000)},
       kDownloadDone,
       kPartialData,
       {"-"}},
      {"the first part as a 206 without Range asked",
       0,
       {Part("bytes 0-4999/12000", kPartialData, 0, 5000), Part("bytes 5000-11999/12000", kPartialData, 5000, 7000)},
       kDownloadDone,
       kPartialData,
       {"-", "bytes=5000-"}},
      {"a later part as a 206 without Range asked",
       0,
       {Part("bytes 5000-11999/12000", kPartialData, 5000, 7000)},
       kDownloadHopeless,
       std::nullopt,
       {"-"}},
      {"a complete length past 2 GiB",
       5000,
       {Part("bytes 5000-11999/2147483648", kPartialData, 5000, 7000)},
       kDownloadFailed,
       std::nullopt,
       {"bytes=5000-", "-"}},
  };
  for (const PartCase& c : cases) {
    SCOPED_TRACE(c.name);
    AnsweringPeer peer([&](std::size_t number, const std::string&) {
      return number < c.answers.size() ? c.answers[number] : std::string();
    });
    TempDir dir;
    const std::string local = dir.File("data.bin");
    if (c.held > 0) WriteBytes(local + ".down", kPartialData.substr(0, c.held));
    PauseLog time;
    CHttpDownload engine(time);
    engine.m_dwBlockPause = 0;
    EXPECT_EQ(engine.Download(peer.Url("/data.bin"), local, 0), c.result);
    EXPECT_EQ(ReadBytes(local), c.file);
    std::vector<std::string> ranges;
    for (const std::string& head : peer.Heads()) ranges.push_back(RangeOf(head));
    EXPECT_EQ(ranges, c.ranges);
    if (c.file) {
      EXPECT_EQ(engine.m_dwTotal, c.file->size());
    }
  }
}

}  // namespace
