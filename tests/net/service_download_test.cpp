// The download engine against the scripted test service: results, resumption, requests,
// progress, faults and retry policies. Pauses go to a log instead of the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "net/http_download.h"
#include "net/working_file.h"
#include "platform/files.h"
#include "tests/net/net_peers.h"
#include "tests/net/recorders.h"
#include "tests/net/test_peer.h"
#include "tests/temp_dir.h"
#include "tools/testservice/body_pattern.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// The body every plain success against the service must yield: the first 12000 bytes of the
// default pattern.
const std::string kServiceData = testservice::PatternBytes(0, 12000);

// A path no other test or run asks for, so that per-path counters of the service start at 0.
std::string UniquePath(const std::string& prefix) {
  // Atomic because UniquePath is also called on the thread that std::async starts in
  // StopFromAnotherThreadLeavesTheWorkingFile.
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The time stamp keeps runs apart and the counter keeps calls within one run apart, e.g. prefix
  // "/flaky/", stamp 123 and the fifth call give "/flaky/123-5/data.bin".
  return prefix + std::to_string(stamp) + "-" + std::to_string(++counter) + "/data.bin";
}

// Same setup as RealPeers, but aimed at the scripted service.
class ServiceDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
    engine.m_dwBlockPause = 0;
  }

  // With force 0, the engine may resume a working file or find the final file up to date. With
  // force 1, it fetches the whole body again.
  int Fetch(const std::string& path, int force = 0) { return engine.Download(ServiceUrl(path), Local(), force); }
  std::string Local() const { return dir.File("data.bin"); }
  std::string Working() const { return Local() + ".down"; }

  TempDir dir;
  PauseLog time;
  CHttpDownload engine{time};
};

struct AnswerCase {
  const char* path;
  int result;
};

// One engine runs every case in turn. The final file is removed first, so a success left over from
// an earlier case cannot hide a failing one. The 20-hop chain is followed while 21 hops are
// hopeless, so a chain of at most 20 redirects is followed.
TEST_F(ServiceDownload, ResultsByAnswer) {
  const AnswerCase cases[] = {
      {"/files/data.bin", kDownloadDone},
      {"/moved/absolute", kDownloadDone},
      {"/moved/path", kDownloadDone},
      {"/moved/deep/relative", kDownloadDone},
      {"/moved/deep/backslashes", kDownloadDone},
      {"/moved/same-folder", kDownloadDone},
      {"/hops/20/data.bin", kDownloadDone},  // the longest chain followed
      {"/long-header", kDownloadDone},
      {"/hops/21/data.bin", kDownloadHopeless},
      {"/cycle/a", kDownloadHopeless},
      {"/moved/no-location", kDownloadHopeless},
      {"/status/no-reason", kDownloadHopeless},
      {"/status/not-found", kDownloadHopeless},
      {"/status/no-length", kDownloadHopeless},
      {"/status/huge-length", kDownloadHopeless},
      {"/status/busy", kDownloadFailed},
      {"/status/empty", kDownloadEmptyFile},
  };
  for (const AnswerCase& c : cases) {
    std::filesystem::remove(Local());
    EXPECT_EQ(Fetch(c.path), c.result) << c.path;
    // ReadBytes yields nothing for a missing file, so every case that does not succeed must leave
    // no final file at all.
    EXPECT_EQ(ReadBytes(Local()), c.result == kDownloadDone ? std::optional(kServiceData) : std::nullopt) << c.path;
    // Whatever the result, no working file may remain after any of these answers.
    EXPECT_FALSE(platform::FileExists(Working())) << c.path;
  }
}

// Blank URLs, a URL with nothing after host and port, and a scheme other than http are each
// rejected with their own code before any download starts.
TEST_F(ServiceDownload, UrlAndPathChecks) {
  const std::string port = std::to_string(Peers()->servicePort);
  EXPECT_EQ(engine.Download("", Local(), 0), kDownloadEmptyUrl);
  EXPECT_EQ(engine.Download(" \t ", Local(), 0), kDownloadEmptyUrl);
  EXPECT_EQ(engine.Download("http://127.0.0.1:" + port, Local(), 0), kDownloadBadUrl);
  EXPECT_EQ(engine.Download("ftp://127.0.0.1/files/data.bin", Local(), 0), kDownloadBadUrl);
  EXPECT_EQ(engine.Download(ServiceUrl("/files/data.bin"), "  ", 0), kDownloadEmptyPath);
  // Spaces around both the URL and the local path are trimmed, and a URL without a scheme is taken
  // as http.
  EXPECT_EQ(engine.Download(" 127.0.0.1:" + port + "/files/data.bin ", " " + Local() + " ", 0), kDownloadDone);
  EXPECT_EQ(engine.m_strUrl, "http://127.0.0.1:" + port + "/files/data.bin");
  // The working file is the trimmed final path with ".down" appended.
  EXPECT_EQ(engine.m_strTempPath, Working());
  EXPECT_EQ(ReadBytes(Local()), kServiceData);

  const std::string query = "/echo/get?from=http://m/x.zip";  // a "://" behind the first "/" is no scheme
  EXPECT_EQ(engine.Download("127.0.0.1:" + port + query, Local(), 0), kDownloadDone);
  EXPECT_EQ(engine.m_strUrl, "http://127.0.0.1:" + port + query);
  // The object keeps the whole query unchanged, including its "://".
  EXPECT_EQ(engine.m_strObject, query);
}

// The service sends more bytes than its Content-Length announces. Only the announced 5000 are
// kept, and the download still counts as done.
TEST_F(ServiceDownload, MoreBodyThanAnnouncedIsLeftUnread) {
  EXPECT_EQ(Fetch("/overlong"), kDownloadDone);
  EXPECT_EQ(ReadBytes(Local()), kServiceData.substr(0, 5000));
}

// The first progress record already counts the 5000 resumed bytes as done out of 12000, so
// progress starts at 5000, not at 0.
TEST_F(ServiceDownload, ResumesFrom5000With206) {
  WriteBytes(Working(), kServiceData.substr(0, 5000));
  ProgressLog progress;
  // The arguments are the receiver, the message number, three user values copied into every
  // record, and a flag that switches messages on.
  engine.SetNotify(&progress, 0x0D64, 1, 2, 3, 1);
  EXPECT_EQ(Fetch("/files/data.bin"), kDownloadDone);
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
  EXPECT_EQ(engine.m_bResumed, 1);
  EXPECT_EQ(engine.m_dwTotal, 12000u);
  ASSERT_FALSE(progress.messages.empty());
  EXPECT_EQ(progress.messages[0].record.done, 5000u);
  EXPECT_EQ(progress.messages[0].record.total, 12000u);
}

// The engine is reused after a resumed download. The working file now holds 5000 junk bytes that
// force 1 must ignore, so m_bResumed goes back to 0 and the result has no 'x' bytes at its start.
TEST_F(ServiceDownload, ForcedDownloadAfterAResumedOneStartsTheFileOver) {
  WriteBytes(Working(), kServiceData.substr(0, 5000));
  ASSERT_EQ(Fetch("/files/data.bin"), kDownloadDone);
  ASSERT_EQ(engine.m_bResumed, 1);
  WriteBytes(Working(), std::string(5000, 'x'));
  EXPECT_EQ(Fetch("/files/data.bin", 1), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
}

// This path answers a Range request with 200 and the whole body. The engine must drop the 5000 'x'
// bytes and write from the start.
TEST_F(ServiceDownload, StartsOverWhenARangeGets200) {
  WriteBytes(Working(), std::string(5000, 'x'));
  EXPECT_EQ(Fetch(UniquePath("/ignores-ranges/")), kDownloadDone);
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(engine.m_dwTotal, 12000u);
}

// `prepare` gets the fresh engine and the path of its working file before the download starts.
struct RequestCase {
  const char* name;
  std::function<void(CHttpDownload&, const std::string& working)> prepare;
  std::string path;
  int force;
  std::string request;
};

// The echo paths send back the exact request they received, which becomes the downloaded file.
// Comparing it whole pins down the order and spelling of every header line.
TEST_F(ServiceDownload, RequestsAreSentByteForByte) {
  const std::string common = "Accept: */*\r\nCache-Control: no-cache\r\nConnection: Keep-Alive\r\n";
  const RequestCase cases[] = {
      {"plain", [](CHttpDownload&, const std::string&) {}, "/echo/plain", 0,
       "GET /echo/plain HTTP/1.1\r\n" + common +
           "Host: 127.0.0.1\r\nPragma: no-cache\r\nUser-Agent: HttpDownload/2.0\r\n\r\n"},
      {"credentials, resumption and validator",
       [](CHttpDownload& e, const std::string& working) {
         e.m_bServerAuth = 1;
         e.m_strServerUser = "user";
         e.m_strServerPassword = "pass";
         e.m_strUserAgent = "Tavrix";
         WriteBytes(working, std::string(5000, 'x'));
         // The Range start 5000 is the working file's size, and If-Range repeats the validator
         // stored beside it.
         WriteBytes(ValidatorPath(working), "\"v9\"");
       },
       "/echo/resume", 0,
       "GET /echo/resume HTTP/1.1\r\nAuthorization: Basic dXNlcjpwYXNz\r\n" + common +
           "Host: 127.0.0.1\r\nPragma: no-cache\r\nRange: bytes=5000-\r\nIf-Range: \"v9\"\r\nUser-Agent: "
           "Tavrix\r\n\r\n"},
      {"forced: no Range", [](CHttpDownload&, const std::string& working) { WriteBytes(working, "12345"); },
       "/echo/forced", 1,
       "GET /echo/forced HTTP/1.1\r\n" + common +
           "Host: 127.0.0.1\r\nPragma: no-cache\r\nUser-Agent: HttpDownload/2.0\r\n\r\n"},
      {"HTTP proxy",
       [](CHttpDownload& e, const std::string&) {
         e.m_nProxyType = kProxyHttp;
         e.m_strProxyHost = "127.0.0.1";
         e.m_wProxyPort = Peers()->servicePort;
         e.m_bProxyAuth = 1;
         e.m_strProxyUser = "pu";
         e.m_strProxyPassword = "pp";
       },
       "http://peer..test/echo/proxied", 0,
       "GET http://peer..test/echo/proxied HTTP/1.1\r\nProxy-Authorization: Basic cHU6cHA=\r\n" + common +
           "Host: peer..test\r\nPragma: no-cache\r\nUser-Agent: HttpDownload/2.0\r\n\r\n"},
  };
  for (const RequestCase& c : cases) {
    TempDir folder;
    CHttpDownload fresh(time);
    const std::string local = folder.File("echo.txt");
    c.prepare(fresh, local + ".down");
    // Full URLs are used as given; bare paths are sent to the service.
    const std::string url = c.path.starts_with("http://") ? c.path : ServiceUrl(c.path);
    EXPECT_EQ(fresh.Download(url, local, c.force), kDownloadDone) << c.name;
    EXPECT_EQ(ReadBytes(local), c.request) << c.name;
  }
}

// SendRequest is called directly, so the fields Download would otherwise fill in are set by hand
// first. Once it returns kRequestReady, the whole header has been read, and the next bytes from
// m_pReader are the body's first.
TEST_F(ServiceDownload, SendRequestLeavesTheConnectionAtTheBody) {
  engine.m_strTempPath = Working();
  engine.m_strUrl = ServiceUrl("/files/data.bin");
  ASSERT_TRUE(CHttpDownload::ParseURL(engine.m_strUrl, engine.m_strHost, engine.m_strObject, engine.m_wPort));
  ASSERT_EQ(engine.SendRequest(0), kRequestReady);
  EXPECT_EQ(engine.m_dwContentLength, 12000u);
  EXPECT_EQ(engine.m_strValidator, "\"data-v1\"");
  char first[16] = {};
  ASSERT_EQ(BufSocketRead(engine.m_pReader, first, sizeof first, 2000), static_cast<int>(sizeof first));
  EXPECT_EQ(std::string(first, sizeof first), kServiceData.substr(0, sizeof first));

  ASSERT_EQ(engine.SendRequest(1), kRequestReady);  // HEAD: the same header, no body
  EXPECT_EQ(engine.m_dwContentLength, 12000u);
  // Nothing follows the header, so a read within 2000 ms yields 0 bytes.
  EXPECT_EQ(BufSocketRead(engine.m_pReader, first, sizeof first, 2000), 0);
}

TEST_F(ServiceDownload, SendRequestRefusesSizesPast2GiB) {
  engine.m_strTempPath = Working();
  engine.m_strUrl = ServiceUrl("/resume-overflow");
  ASSERT_TRUE(CHttpDownload::ParseURL(engine.m_strUrl, engine.m_strHost, engine.m_strObject, engine.m_wPort));
  EXPECT_EQ(engine.SendRequest(0), kRequestReady);  // 2147483645 bytes alone are fine
  EXPECT_EQ(engine.m_dwTotal, 2147483645u);

  // The 206 names 7000 bytes of a 12000-byte file, not 2147483645 more: the whole file is asked for.
  WriteBytes(Working(), kServiceData.substr(0, 5000));
  // The engine does not trust the 206 size to extend its 5000-byte start. It asks for the whole
  // file again, so resumption is dropped.
  EXPECT_EQ(engine.SendRequest(0), kRequestReady);
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(engine.m_dwTotal, 2147483645u);
  // Starting over removes the working file.
  EXPECT_FALSE(platform::FileExists(Working()));

  WriteBytes(Working(), "");
  // 0x80000000 is 2147483648, one past the largest signed 32-bit value.
  std::filesystem::resize_file(Working(), 0x80000000u);  // no Range can name this end
  EXPECT_EQ(engine.SendRequest(0), kRequestHopeless);
}

// The server's time is kept on the final file, and a file counts as up to date within 2 seconds of
// it. Shifts of 0, +2 and -2 are skipped, +3 is fetched again, and force 1 always fetches.
TEST_F(ServiceDownload, UpToDateFileIsNotFetchedAgain) {
  const std::time_t serverTime = CHttpDownload::ParseHttpDate("sun, 06 jun 2021 10:00:00 gmt");
  ASSERT_EQ(Fetch("/files/data.bin"), kDownloadDone);
  std::int64_t modified = 0;
  ASSERT_TRUE(platform::FileModifiedTime(Local(), modified));
  EXPECT_EQ(modified, serverTime);

  struct Case {
    std::int64_t shift;
    int force;
    int result;
  };
  for (const Case c : {Case{0, 0, kDownloadUpToDate}, Case{2, 0, kDownloadUpToDate}, Case{-2, 0, kDownloadUpToDate},
                       Case{3, 0, kDownloadDone}, Case{0, 1, kDownloadDone}}) {
    ASSERT_TRUE(platform::SetFileModifiedTime(Local(), serverTime + c.shift));
    EXPECT_EQ(Fetch("/files/data.bin", c.force), c.result) << c.shift << " force " << c.force;
  }
  WriteBytes(Local(), kServiceData.substr(1));
  ASSERT_TRUE(platform::SetFileModifiedTime(Local(), serverTime));
  // The time matches but the file holds 11999 bytes instead of 12000, so it is fetched again.
  EXPECT_EQ(Fetch("/files/data.bin"), kDownloadDone);  // same time, other size
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
}

// A block pause of 10 ms puts one entry in the pause log after each body block. So the log has as
// many entries as there are data messages after the three opening ones.
TEST_F(ServiceDownload, ProgressRecordsFollowTheBody) {
  ProgressLog progress;
  engine.m_dwBlockPause = 10;
  engine.SetNotify(&progress, 0x0D64, 7, 8, 9, 1);
  ASSERT_EQ(Fetch("/files/data.bin"), kDownloadDone);
  ASSERT_GE(progress.messages.size(), 4u);
  const int opening[] = {kProgressStart, kProgressSize, kProgressData};
  for (std::size_t i = 0; i < progress.messages.size(); ++i) {
    const ProgressMessage& m = progress.messages[i];
    EXPECT_EQ(m.message, 0x0D64u);
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_EQ(m.record.kind, i < 3 ? opening[i] : kProgressData);
    EXPECT_EQ(m.record.total, 12000u);
    EXPECT_EQ(m.record.fileName, "data.bin");
    EXPECT_EQ(m.record.user1, 7u);
    EXPECT_EQ(m.record.user2, 8u);
    EXPECT_EQ(m.record.user3, 9u);
    // The first three records (start, size, first data) all report 0 done. From the fifth record
    // on, each must report more than the one before it.
    if (i < 3) {
      EXPECT_EQ(m.record.done, 0u);
    } else if (i > 3) {
      EXPECT_GT(m.record.done, progress.messages[i - 1].record.done);
    }
  }
  EXPECT_EQ(progress.messages.back().record.done, 12000u);
  // The first three messages open the download; each one after them stands for one block.
  const std::size_t blocks = progress.messages.size() - 3;
  EXPECT_EQ(time.pauses, std::vector<std::uint32_t>(blocks, 10));  // the pause after every block
}

TEST_F(ServiceDownload, ProgressMessagesOnlyToALiveReceiver) {
  ProgressLog gone;
  gone.exists = false;
  engine.SetNotify(&gone, 0x0D64, 7, 8, 9, 1);
  // A receiver that reports it no longer exists leaves notification switched off, clears the
  // stored receiver and resets the first user value.
  EXPECT_EQ(engine.m_bNotify, 0);
  EXPECT_EQ(engine.m_hNotifyWnd, nullptr);
  EXPECT_EQ(engine.m_dwUser1, 0xFFFFFFFFu);

  ProgressLog off;
  engine.SetNotify(&off, 0x0D64, 7, 8, 9, 0);
  engine.SetNotify(nullptr, 0x0D64, 7, 8, 9, 1);
  // Neither the switched-off receiver nor the null one may get any message during this download.
  ASSERT_EQ(Fetch("/files/data.bin"), kDownloadDone);
  EXPECT_TRUE(gone.messages.empty());
  EXPECT_TRUE(off.messages.empty());
}

// The download runs on its own thread. Its progress callback wakes the main thread once 5000 bytes
// are in. exchange lets set_value run only once, since a second call on the same promise throws.
TEST_F(ServiceDownload, StopFromAnotherThreadLeavesTheWorkingFile) {
  std::promise<void> bodyStarted;
  std::atomic<bool> signalled{false};
  ProgressLog progress;
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done >= 5000 && !signalled.exchange(true)) bodyStarted.set_value();
  };
  engine.SetNotify(&progress, 1, 0, 0, 0, 1);
  // This path sends 5000 bytes and then stalls, so the engine is waiting in a receive when Stop
  // comes. The receive timeout makes those waits 1000 ms long.
  engine.m_dwRecvTimeout = 1000;
  std::future<int> result = std::async(std::launch::async, [&] { return Fetch(UniquePath("/stall-body/")); });
  bodyStarted.get_future().wait();
  engine.Stop();
  EXPECT_EQ(result.get(), kDownloadStopped);
  // Stopping keeps the 5000 bytes received in the working file and creates no final file.
  EXPECT_EQ(ReadBytes(Working()), kServiceData.substr(0, 5000));
  EXPECT_FALSE(platform::FileExists(Local()));
}

// With 300 ms receive timeouts, a peer that never answers the request fails the download without
// any reconnect pause.
TEST_F(ServiceDownload, StalledPeersAndDroppedConnections) {
  engine.m_dwRecvTimeout = 300;
  EXPECT_EQ(Fetch(UniquePath("/stall/")), kDownloadFailed);  // never answers: a failed request
  EXPECT_TRUE(time.pauses.empty());

  EXPECT_EQ(Fetch(UniquePath("/stall-body/")), kDownloadDone);  // resumes after each stall
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
  // The body stalls twice, so the engine reconnects twice and resumes from the working file, each
  // time after one m_dwReconnectPause.
  EXPECT_EQ(time.pauses, std::vector<std::uint32_t>(2, engine.m_dwReconnectPause));

  time.pauses.clear();
  std::filesystem::remove(Local());
  EXPECT_EQ(Fetch(UniquePath("/drop/")), kDownloadDone);  // 5000 bytes per connection
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
  // At 5000 bytes per connection, the 12000 bytes need three connections (5000, 5000, 2000), and
  // so two reconnect pauses.
  EXPECT_EQ(time.pauses, std::vector<std::uint32_t>(2, engine.m_dwReconnectPause));
}

// Every connection is dropped before any byte arrives. Each attempt still costs a 500 ms pause,
// and the hook stops the engine at the third pause, so the test ends rather than looping.
TEST_F(ServiceDownload, ServerThatDropsEveryConnectionIsNoHotLoop) {
  time.onPause = [&] {
    if (time.pauses.size() == 3) engine.Stop();
  };
  EXPECT_EQ(Fetch(UniquePath("/drop-empty/")), kDownloadStopped);
  EXPECT_EQ(time.pauses, std::vector<std::uint32_t>(3, 500));
}

// One retry policy and its expected outcome. `retries` is the final m_nRetryCount, and `pauses`
// lists the retry delays recorded in order.
struct RetryCase {
  const char* name;
  int mode;
  std::uint32_t maxRetries;
  std::uint32_t delay;
  std::string path;
  bool workingFile;
  int result;
  std::uint32_t retries;
  std::vector<std::uint32_t> pauses;
};

// Mode 0 gives up after the first failure. Mode 1 allows the limit plus one retries, e.g. limit 2
// gives 3 retries with three 250 ms pauses. Mode 2 keeps retrying and leaves the count at 0. Any
// other mode is rejected with its own code.
TEST_F(ServiceDownload, RetryPolicies) {
  const RetryCase cases[] = {
      {"0: no working file", 0, 0, 0, "/status/busy", false, kDownloadFailed, 0, {}},
      {"0: working file deleted, then no more", 0, 0, 0, "/status/busy", true, kDownloadFailed, 0, {}},
      {"hopeless: working file deleted", 1, 9, 0, "/status/not-found", true, kDownloadHopeless, 0, {}},
      {"1: runs out after limit + 1 retries",
       1,
       2,
       250,
       "/status/busy",
       false,
       kDownloadRetriesOut,
       3,
       {250, 250, 250}},
      {"1: succeeds within the limit", 1, 5, 0, UniquePath("/flaky/"), false, kDownloadDone, 2, {}},
      {"2: retries without limit", 2, 0, 100, UniquePath("/flakier/"), false, kDownloadDone, 0, {100, 100, 100, 100}},
      {"unknown policy", 3, 0, 0, "/status/busy", false, kDownloadBadRetryMode, 0, {}},
  };
  for (const RetryCase& c : cases) {
    TempDir folder;
    // Each case gets its own pause log, so one case's delays never show up in the next case's
    // list.
    PauseLog pauses;
    CHttpDownload fresh(pauses);
    fresh.m_dwBlockPause = 0;
    fresh.m_nRetryMode = c.mode;
    fresh.m_nMaxRetries = c.maxRetries;
    fresh.m_dwRetryDelay = c.delay;
    const std::string local = folder.File("data.bin");
    if (c.workingFile) WriteBytes(local + ".down", "old");
    EXPECT_EQ(fresh.Download(ServiceUrl(c.path), local, 0), c.result) << c.name;
    EXPECT_EQ(fresh.m_nRetryCount, c.retries) << c.name;
    EXPECT_EQ(pauses.pauses, c.pauses) << c.name;
    // Every policy, including a success, ends with the working file gone.
    EXPECT_FALSE(platform::FileExists(local + ".down")) << c.name;
  }
}

// The peer sends header lines with no blank line until its send fails. The engine must give up as
// hopeless. Disconnect then closes the connection, which makes the peer's send fail and ends its
// loop.
TEST_F(ServiceDownload, EndlessHeaderIsHopeless) {
  TestPeer peer([](testservice::TcpConnection& connection) {
    const std::string line = "X-Filler: " + std::string(100, 'y') + "\r\n";
    bool sent = connection.SendAll("HTTP/1.1 200 OK\r\n", 17);
    while (sent) sent = connection.SendAll(line.data(), line.size());
  });
  EXPECT_EQ(engine.Download("http://127.0.0.1:" + std::to_string(peer.Port()) + "/f", Local(), 0), kDownloadHopeless);
  engine.Disconnect();
}

// A non-empty directory holds the final name, so the finished working file cannot be renamed. The
// result is kDownloadCannotMove, and the complete data stays for a later attempt.
TEST_F(ServiceDownload, FinalNameThatCannotBeTakenIsNoSuccess) {
  std::filesystem::create_directories(dir.Path() / "data.bin" / "inside");
  EXPECT_EQ(Fetch("/files/data.bin"), kDownloadCannotMove);
  EXPECT_EQ(ReadBytes(Working()), kServiceData);  // the complete working file stays
}

// Holds the working file so that it cannot take the final name: on Windows an open handle
// that does not share deletion, elsewhere a directory put in its place.
struct WorkingFileHolder {
  void Hold(const std::string& working) {
#ifdef _WIN32
    held.open(working, std::ios::binary);
#else
    std::filesystem::remove(working);
    std::filesystem::create_directories(std::filesystem::path(working) / "inside");
#endif
  }
  std::ifstream held;
};

// The working file is held only once all 12000 bytes are in, so the whole body gets downloaded and
// only the final rename fails. The old final file must keep its contents.
TEST_F(ServiceDownload, FailedRenameKeepsTheOldFile) {
  WriteBytes(Local(), "old");
  WorkingFileHolder holder;
  ProgressLog progress;
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done == 12000) holder.Hold(Working());
  };
  engine.SetNotify(&progress, 1, 0, 0, 0, 1);
  EXPECT_EQ(Fetch("/files/data.bin", 1), kDownloadCannotMove);
  EXPECT_EQ(ReadBytes(Local()), "old");
}

// Force 1 with a final file already present: the new body takes its place, and no working file
// remains.
TEST_F(ServiceDownload, FinalFileIsReplacedByTheNewOne) {
  WriteBytes(Local(), "old");
  EXPECT_EQ(Fetch("/files/data.bin", 1), kDownloadDone);
  EXPECT_EQ(ReadBytes(Local()), kServiceData);
  EXPECT_FALSE(platform::FileExists(Working()));
}

#ifndef _WIN32
// Uses up every free descriptor of the process while alive.
class DescriptorsUsedUp {
 public:
  // Finds the highest open descriptor, then lowers the soft limit to eight above it. dup is
  // repeated until it fails, so no descriptor is left for a socket. For example, a highest
  // descriptor of 12 gives a limit of 20, and every free number below 20 gets taken.
  DescriptorsUsedUp() {
    getrlimit(RLIMIT_NOFILE, &saved_);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    }
    rlimit low = saved_;
    low.rlim_cur = static_cast<rlim_t>(highest + 8);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd = dup(0); fd >= 0; fd = dup(0)) taken_.push_back(fd);
  }
  // Closing the copies and restoring the saved limit frees descriptors for the rest of the run.
  ~DescriptorsUsedUp() {
    for (const int fd : taken_) close(fd);
    setrlimit(RLIMIT_NOFILE, &saved_);
  }

 private:
  rlimit saved_{};
  std::vector<int> taken_;
};

struct NoSocketCase {
  int mode;
  int result;
};

// With no socket to be had, the download does not succeed under either policy. Unlike the
// RetryPolicies cases, the 5000-byte working file is kept untouched.
TEST_F(ServiceDownload, NoSocketForTheMomentKeepsTheWorkingFile) {
  const std::string url = ServiceUrl("/files/data.bin");
  for (const NoSocketCase c : {NoSocketCase{0, kDownloadFailed}, NoSocketCase{1, kDownloadRetriesOut}}) {
    WriteBytes(Working(), kServiceData.substr(0, 5000));
    engine.m_nRetryMode = c.mode;
    int result = -1;
    {
      const DescriptorsUsedUp used;
      result = engine.Download(url, Local(), 0);
    }
    EXPECT_EQ(result, c.result) << "policy " << c.mode;
    EXPECT_EQ(ReadBytes(Working()), kServiceData.substr(0, 5000)) << "policy " << c.mode;
  }
}
#endif

// The working path is a directory, so it cannot be deleted. A busy answer still fails and a
// missing file is still hopeless.
TEST_F(ServiceDownload, WorkingFileThatCannotBeDeletedEndsTheRetries) {
  std::filesystem::create_directories(Working());
  EXPECT_EQ(Fetch("/status/busy"), kDownloadFailed);
  EXPECT_EQ(Fetch("/status/not-found"), kDownloadHopeless);
}

// The first download stops at 5000 bytes of version 1 and leaves its validator. The second path
// serves another version, so the engine fetches the whole of version 2 and removes the validator
// file.
TEST_F(ServiceDownload, ChangedFileIsFetchedWholeInsteadOfSpliced) {
  ProgressLog progress;
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done >= 5000) engine.Stop();
  };
  engine.SetNotify(&progress, 1, 0, 0, 0, 1);
  ASSERT_EQ(Fetch("/versioned/first"), kDownloadStopped);
  ASSERT_EQ(ReadBytes(Working()), testservice::PatternBytes(0, 5000, 1));
  EXPECT_EQ(ReadBytes(ValidatorPath(Working())), "\"first\"");
  engine.SetNotify(nullptr, 0, 0, 0, 0, 0);

  EXPECT_EQ(Fetch("/versioned/second"), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(ReadBytes(Local()), testservice::PatternBytes(0, 12000, 2));
  EXPECT_FALSE(platform::FileExists(ValidatorPath(Working())));
}

TEST_F(ServiceDownload, PartOfAChangedFileIsNotSpliced) {
  ProgressLog progress;
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done >= 5000) engine.Stop();
  };
  engine.SetNotify(&progress, 1, 0, 0, 0, 1);
  ASSERT_EQ(Fetch("/versioned/first"), kDownloadStopped);
  ASSERT_EQ(ReadBytes(ValidatorPath(Working())), "\"first\"");
  engine.SetNotify(nullptr, 0, 0, 0, 0, 0);

  // The engine must see that the partial answer belongs to another version, and fetch the whole
  // new file instead of adding those bytes to the old ones.
  EXPECT_EQ(Fetch("/versioned/second-ignoring"), kDownloadDone);  // 206 from the second version first
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(ReadBytes(Local()), testservice::PatternBytes(0, 12000, 2));
  EXPECT_FALSE(platform::FileExists(ValidatorPath(Working())));
}

// The second path serves the same version as the first, so the validator matches and the 5000
// bytes from the stopped download are kept and completed.
TEST_F(ServiceDownload, UnchangedFileIsResumed) {
  ProgressLog progress;
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done >= 5000) engine.Stop();
  };
  engine.SetNotify(&progress, 1, 0, 0, 0, 1);
  ASSERT_EQ(Fetch("/versioned/first"), kDownloadStopped);
  engine.SetNotify(nullptr, 0, 0, 0, 0, 0);
  EXPECT_EQ(Fetch("/versioned/first-again"), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 1);
  EXPECT_EQ(ReadBytes(Local()), testservice::PatternBytes(0, 12000, 1));
}

}  // namespace
