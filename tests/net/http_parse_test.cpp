// The engine's text rules: URLs, response headers, redirects, content ranges, HTTP dates and validators.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "net/http_download.h"

namespace {

struct UrlCase {
  const char* url;
  int parsed;
  const char* host;
  const char* object;
  std::uint16_t port;
};

TEST(ParseURL, TakesHostPortAndPath) {
  const UrlCase cases[] = {
      {"http://host/dir/file.zip", 1, "host", "/dir/file.zip", 80},
      {"  http://host:8080/f \r\n", 1, "host", "/f", 8080},
      {"HTTP://Host/Dir/", 1, "Host", "/Dir/", 80},
      {"http://host:/x", 1, "host", "/x", 0},
      {"http://host:99999/x", 1, "host", "/x", static_cast<std::uint16_t>(99999)},
      {"http://user:pw@host/x", 1, "user", "/x", 0},  // credentials are not recognised
      {"http://host", 0, "", "", 0},
      {"host/dir/file.zip", 0, "", "", 0},
      {"ftp://host/file", 0, "", "", 0},
      {"https://host/file", 0, "", "", 0},
      {"", 0, "", "", 0},
  };
  for (const UrlCase& c : cases) {
    std::string host = "old";
    std::string object = "old";
    std::uint16_t port = 1;
    EXPECT_EQ(CHttpDownload::ParseURL(c.url, host, object, port), c.parsed) << c.url;
    EXPECT_EQ(host, c.host) << c.url;
    EXPECT_EQ(object, c.object) << c.url;
    EXPECT_EQ(port, c.port) << c.url;
  }
}

struct ResponseCase {
  const char* name;
  std::string header;
  int result;
  int status;
  std::uint32_t contentLength;
};

TEST(ParseResponse, JudgesStatusAndLength) {
  const ResponseCase cases[] = {
      {"ok", "HTTP/1.1 200 OK\r\nContent-Length: 12000\r\n", kResponseBody, 200, 12000},
      {"partial", "HTTP/1.1 206 Partial Content\r\nCONTENT-LENGTH:   7000  \r\n", kResponseBody, 206, 7000},
      {"zero length", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n", kResponseBody, 200, 0},
      {"largest length", "HTTP/1.1 200 OK\r\nContent-Length: 2147483647\r\n", kResponseBody, 200, 2147483647u},
      {"2 GiB", "HTTP/1.1 200 OK\r\nContent-Length: 2147483648\r\n", kResponseUnusable, 200, 0},
      {"4 GiB", "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n", kResponseUnusable, 200, 0},
      {"endless digits", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999999\r\n", kResponseUnusable, 200, 0},
      {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -1\r\n", kResponseUnusable, 200, 0},
      {"no length", "HTTP/1.1 200 OK\r\nServer: x\r\n", kResponseUnusable, 200, 0},
      {"length without line end", "HTTP/1.1 200 OK\r\nContent-Length: 5", kResponseUnusable, 200, 0},
      {"no reason phrase", "HTTP/1.1 200\r\nContent-Length: 5\r\n", kResponseUnusable, 0, 0},
      {"no line end", "HTTP/1.1 200 OK", kResponseUnusable, 0, 0},
      {"not found", "HTTP/1.1 404 Not Found\r\nContent-Length: 5\r\n", kResponseUnusable, 404, 0},
      {"bad request", "HTTP/1.1 400 Bad Request\r\n", kResponseUnusable, 400, 0},
      {"busy", "HTTP/1.1 503 Service Unavailable\r\n", kResponseServerError, 503, 0},
      {"server error", "HTTP/1.0 500 Oops\r\n", kResponseServerError, 500, 0},
  };
  for (const ResponseCase& c : cases) {
    CHttpDownload engine;
    std::uint32_t contentLength = 1;
    int status = 1;
    std::time_t lastModified = 0;
    EXPECT_EQ(engine.ParseResponse(c.header, contentLength, status, lastModified), c.result) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    EXPECT_EQ(contentLength, c.contentLength) << c.name;
  }
}

TEST(ParseResponse, LastModifiedOrTheTimeOfTheResponse) {
  CHttpDownload engine;
  std::uint32_t contentLength = 0;
  int status = 0;
  std::time_t lastModified = 0;
  engine.ParseResponse("HTTP/1.1 200 OK\r\nContent-Length: 1\r\nLast-Modified:  Sun, 06 Jun 2021 10:00:00 GMT \r\n",
                       contentLength, status, lastModified);
  EXPECT_EQ(lastModified, CHttpDownload::ParseHttpDate("sun, 06 jun 2021 10:00:00 gmt"));

  const std::time_t before = std::time(nullptr);
  engine.ParseResponse("HTTP/1.1 200 OK\r\nContent-Length: 1\r\n", contentLength, status, lastModified);
  EXPECT_GE(lastModified, before);
  EXPECT_LE(lastModified, std::time(nullptr));
}

struct RedirectCase {
  const char* name;
  const char* from;
  std::string location;
  int result;
  const char* url;
  const char* host;
  const char* object;
  std::uint16_t port;
};

TEST(ParseResponse, RedirectsMoveTheEngine) {
  const RedirectCase cases[] = {
      {"absolute", "http://h/a/c/y.zip", "Location: http://other:8080/new/f.zip\r\n", kResponseRedirected,
       "http://other:8080/new/f.zip", "other", "/new/f.zip", 8080},
      {"path on the same server", "http://h:81/a/y.zip", "location:   /abs/p.zip  \r\n", kResponseRedirected,
       "http://h:81/abs/p.zip", "h", "/abs/p.zip", 81},
      {"one step up", "http://h/a/c/y.zip", "Location: ../b/x.zip\r\n", kResponseRedirected, "http://h/a/b/x.zip", "h",
       "/a/b/x.zip", 80},
      {"two steps up", "http://h/a/c/y.zip", "Location: ../../x.zip\r\n", kResponseRedirected, "http://h/x.zip", "h",
       "/x.zip", 80},
      {"same folder", "http://h/a/c/y.zip", "Location: x.zip\r\n", kResponseRedirected, "http://h/a/c/x.zip", "h",
       "/a/c/x.zip", 80},
      {"backslashes", "http://h/a/c/y.zip", "Location: ..\\b\\x.zip\r\n", kResponseRedirected, "http://h/a/b/x.zip",
       "h", "/a/b/x.zip", 80},
      {"too many steps up", "http://h/y.zip", "Location: ../../../x.zip\r\n", kResponseUnusable, "http:/x.zip", "", "",
       0},
      {"absolute without a path", "http://h/y.zip", "Location: http://other\r\n", kResponseUnusable, "http://other", "",
       "", 0},
      {"no location", "http://h/y.zip", "Server: x\r\n", kResponseUnusable, "http://h/y.zip", "h", "/y.zip", 80},
      {"location without line end", "http://h/y.zip", "Location: /z", kResponseUnusable, "http://h/y.zip", "h",
       "/y.zip", 80},
  };
  for (const RedirectCase& c : cases) {
    CHttpDownload engine;
    engine.m_strUrl = c.from;
    ASSERT_TRUE(CHttpDownload::ParseURL(c.from, engine.m_strHost, engine.m_strObject, engine.m_wPort));
    std::uint32_t contentLength = 0;
    int status = 0;
    std::time_t lastModified = 0;
    EXPECT_EQ(engine.ParseResponse("HTTP/1.1 302 Found\r\n" + c.location, contentLength, status, lastModified),
              c.result)
        << c.name;
    EXPECT_EQ(status, 302) << c.name;
    EXPECT_EQ(engine.m_strUrl, c.url) << c.name;
    EXPECT_EQ(engine.m_strHost, c.host) << c.name;
    EXPECT_EQ(engine.m_strObject, c.object) << c.name;
    EXPECT_EQ(engine.m_wPort, c.port) << c.name;
  }
}

struct RangeCase {
  const char* header;
  bool parsed;
  ContentRange range;
};

TEST(ParseContentRange, OnlyAWholeByteRangeOfAKnownLength) {
  const RangeCase cases[] = {
      {"Content-Range: bytes 5000-11999/12000\r\n", true, {5000, 11999, 12000}},
      {"content-range:bytes   0-0/1 \r\n", true, {0, 0, 1}},
      {"CONTENT-RANGE: Bytes 5000-1053575/12000000\r\n", true, {5000, 1053575, 12000000}},
      {"Content-Range: bytes 5000-11999/*\r\n", false, {}},
      {"Content-Range: bytes */12000\r\n", false, {}},
      {"Content-Range: bytes 5000-11999\r\n", false, {}},
      {"Content-Range: bytes=5000-11999/12000\r\n", false, {}},
      {"Content-Range: items 5000-11999/12000\r\n", false, {}},
      {"Content-Range: bytes 5000-11999/12000 x\r\n", false, {}},
      {"Content-Range: bytes -5000-11999/12000\r\n", false, {}},
      {"Content-Range: bytes +5000-11999/12000\r\n", false, {}},
      {"Content-Range: bytes 6000-5999/12000\r\n", false, {}},   // last before first
      {"Content-Range: bytes 5000-12000/12000\r\n", false, {}},  // last past the end
      {"Content-Range: bytes 0-1/99999999999999999999\r\n", false, {}},
      {"Content-Range: bytes 5000-11999/12000", false, {}},  // no line end
      {"X-Content-Range: bytes 5000-11999/12000\r\n", false, {}},
      {"Server: x\r\n", false, {}},
  };
  for (const RangeCase& c : cases) {
    ContentRange range{1, 2, 3};
    EXPECT_EQ(CHttpDownload::ParseContentRange("HTTP/1.1 206 Partial Content\r\n" + std::string(c.header), range),
              c.parsed)
        << c.header;
    const ContentRange expected = c.parsed ? c.range : ContentRange{1, 2, 3};
    EXPECT_EQ(range.first, expected.first) << c.header;
    EXPECT_EQ(range.last, expected.last) << c.header;
    EXPECT_EQ(range.complete, expected.complete) << c.header;
  }
}

// Sets the process's time zone for one test: both C runtimes read TZ ("CST-8" is UTC+8).
class TimeZone {
 public:
  explicit TimeZone(const char* zone) { Set(zone); }
  ~TimeZone() { Set(nullptr); }

 private:
  static void Set(const char* zone) {
#if defined(_WIN32)
    _putenv_s("TZ", zone == nullptr ? "" : zone);
    _tzset();
#else
    if (zone == nullptr) {
      unsetenv("TZ");
    } else {
      setenv("TZ", zone, 1);
    }
    tzset();
#endif
  }
};

struct DateCase {
  const char* text;
  int year, month, day, hour, minute, second;
};

TEST(ParseHttpDate, ReadsTheDateAsLocalTime) {
  const DateCase cases[] = {
      {"sun, 06 jun 2021 10:00:00 gmt", 2021, 6, 6, 10, 0, 0},
      {"wed, 21 oct 2015 07:28:00 gmt", 2015, 10, 21, 7, 28, 0},
      {"thu,01 jan 2037 23:59:59 gmt", 2037, 1, 1, 23, 59, 59},
      {"mon, 15 foo 2018 12:30:45 gmt", 2018, 1, 15, 12, 30, 45},  // an unknown month is January
      {"tue, 10 dec 2019\t08:09:10", 2019, 12, 10, 8, 9, 10},
  };
  for (const DateCase& c : cases) {
    const std::time_t parsed = CHttpDownload::ParseHttpDate(c.text);
    const std::tm* local = std::localtime(&parsed);
    ASSERT_NE(local, nullptr) << c.text;
    EXPECT_EQ(local->tm_year + 1900, c.year) << c.text;
    EXPECT_EQ(local->tm_mon + 1, c.month) << c.text;
    EXPECT_EQ(local->tm_mday, c.day) << c.text;
    EXPECT_EQ(local->tm_hour, c.hour) << c.text;
    EXPECT_EQ(local->tm_min, c.minute) << c.text;
    EXPECT_EQ(local->tm_sec, c.second) << c.text;
  }
}

TEST(ParseHttpDate, IgnoresTheGmtZone) {
  const TimeZone china("CST-8");
  constexpr std::time_t kTenOClockUtc = 1622973600;  // 2021-06-06 10:00:00 UTC
  EXPECT_EQ(CHttpDownload::ParseHttpDate("sun, 06 jun 2021 10:00:00 gmt"), kTenOClockUtc - 8 * 3600);
}

TEST(ParseHttpDate, OddTexts) {
  // Without a comma the text is read from its start.
  EXPECT_EQ(CHttpDownload::ParseHttpDate("06 jun 2021 10:00:00 gmt"),
            CHttpDownload::ParseHttpDate("sun, 06 jun 2021 10:00:00 gmt"));
  // Without a gap after the year, the year is 2000 and the time is read from the year's text.
  EXPECT_EQ(CHttpDownload::ParseHttpDate("sun, 06 jun 2021"),
            CHttpDownload::ParseHttpDate("sun, 06 jun 2000 20:01:00"));
  // Fields out of range roll over into the next ones.
  EXPECT_EQ(CHttpDownload::ParseHttpDate("sun, 32 jan 2021 00:00:60 gmt"),
            CHttpDownload::ParseHttpDate("mon, 01 feb 2021 00:01:00 gmt"));
  // Any bytes give some time without overflowing (the sanitizer build watches).
  for (const char* text : {"", ",", "sun, 99 jun 99999999999999999999 99:99:99", "x, -9 \xFF\xFE -2147483648"}) {
    CHttpDownload::ParseHttpDate(text);
  }
}

struct ValidatorCase {
  const char* name;
  std::string header;
  std::string validator;
};

TEST(ResponseValidator, PrefersAStrongTagThenTheDate) {
  const ValidatorCase cases[] = {
      {"strong tag", "HTTP/1.1 200 OK\r\nETag: \"abc\"\r\nLast-Modified: Sun, 06 Jun 2021 10:00:00 GMT\r\n", "\"abc\""},
      {"weak tag", "HTTP/1.1 200 OK\r\nETag: W/\"abc\"\r\nLast-Modified: Sun, 06 Jun 2021 10:00:00 GMT\r\n",
       "Sun, 06 Jun 2021 10:00:00 GMT"},
      {"date only", "HTTP/1.1 200 OK\r\nlast-modified: Sun, 06 Jun 2021 10:00:00 GMT\r\n",
       "Sun, 06 Jun 2021 10:00:00 GMT"},
      {"neither", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n", ""},
      {"inside another header", "HTTP/1.1 200 OK\r\nX-Old-ETag: \"abc\"\r\n", ""},
      {"control bytes", "HTTP/1.1 200 OK\r\nETag: \"a\rb\"\r\n", ""},
  };
  for (const ValidatorCase& c : cases) EXPECT_EQ(CHttpDownload::ResponseValidator(c.header), c.validator) << c.name;
}

}  // namespace
