// The download engine against real servers on loopback: nginx for files, dante for SOCKS 5,
// and the test service as a SOCKS 4 and 4a proxy and as an HTTP proxy.
#include <gtest/gtest.h>

#include <string>

#include "net/http_download.h"
#include "net/working_file.h"
#include "platform/files.h"
#include "tests/net/net_peers.h"
#include "tests/net/recorders.h"
#include "tests/net/served_file.h"
#include "tests/temp_dir.h"
#include "tools/testservice/body_pattern.h"

namespace {

// Fixture for the tests against the real peers. Each test gets its own temporary folder, a pause
// log in place of the clock and one engine built on that log.
class RealPeers : public ::testing::Test {
 protected:
  // Fails at once when no peer description can be found. It sets the pause between body blocks to
  // zero, so the pause log records no pauses during ordinary reads.
  void SetUp() override {
    ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
    engine.m_dwBlockPause = 0;
  }
  // The final local name. The engine keeps its partial data beside it under the same name with
  // ".down" added, which is the file these tests write and inspect.
  std::string Local() const { return dir.File("got.bin"); }

  TempDir dir;
  PauseLog time;
  // Declared after `time` because members are built in declaration order, and the engine must get
  // a PauseLog that already exists.
  CHttpDownload engine{time};
};

// Four downloads on one engine. The first writes the served bytes and stamps the file with the
// server's time. With force 0, the second finds the file up to date. With force 1, the third
// fetches it anyway. A name the server does not have ends as hopeless, not as failed.
TEST_F(RealPeers, NginxFilesAreFetchedThenFoundUpToDate) {
  const std::string bytes = testservice::PatternBytes(0, 300000, 3);
  const ServedFile served(UniqueName("plain-"), bytes, kServedTime);
  ASSERT_EQ(engine.Download(served.Url(), Local(), 0), kDownloadDone);
  EXPECT_EQ(ReadBytes(Local()), bytes);
  std::int64_t modified = 0;
  ASSERT_TRUE(platform::FileModifiedTime(Local(), modified));
  EXPECT_EQ(modified, CHttpDownload::ParseHttpDate("sun, 06 jun 2021 10:00:00 gmt"));
  EXPECT_EQ(engine.Download(served.Url(), Local(), 0), kDownloadUpToDate);
  EXPECT_EQ(engine.Download(served.Url(), Local(), 1), kDownloadDone);
  EXPECT_EQ(engine.Download(NginxUrl("/" + UniqueName("missing-")), dir.File("none.bin"), 0), kDownloadHopeless);
}

// Five thousand bytes already sit in the working file, so only the rest is asked for. m_dwTotal
// still reports the whole 300000 bytes, not the 295000 actually fetched.
TEST_F(RealPeers, NginxResumesAWorkingFile) {
  const std::string bytes = testservice::PatternBytes(0, 300000, 4);
  const ServedFile served(UniqueName("resume-"), bytes, kServedTime);
  WriteBytes(Local() + ".down", bytes.substr(0, 5000));
  ASSERT_EQ(engine.Download(served.Url(), Local(), 0), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 1);
  EXPECT_EQ(engine.m_dwTotal, 300000u);
  EXPECT_EQ(ReadBytes(Local()), bytes);
}

// Stops the first download part-way, so that a working file and its validator stay.
void StopPartWay(CHttpDownload& engine, const std::string& url, const std::string& local) {
  // The receiver stops the engine from inside a progress message once 50000 bytes are done, on the
  // download's own thread.
  ProgressLog progress;
  progress.onMessage = [&](const DownloadProgress& record) {
    if (record.done >= 50000) engine.Stop();
  };
  engine.SetNotify(&progress, 1, 0, 0, 0, 1);
  ASSERT_EQ(engine.Download(url, local, 0), kDownloadStopped);
  engine.SetNotify(nullptr, 0, 0, 0, 0, 0);
}

// After the part-way stop, the server's file is replaced by one of equal size but with other
// contents and another time. The stored validator no longer matches, so the engine must start from
// zero (m_bResumed 0) instead of splicing second-version bytes onto first-version ones.
TEST_F(RealPeers, NginxFileChangedBetweenAttemptsComesWhole) {
  const std::string first = testservice::PatternBytes(0, 300000, 5);
  const std::string second = testservice::PatternBytes(0, 300000, 6);
  const ServedFile served(UniqueName("changing-"), first, kServedTime);
  StopPartWay(engine, served.Url(), Local());
  // The stopped download left a validator beside the working file. The next attempt uses it to ask
  // for only the rest, and only while the file is unchanged.
  EXPECT_FALSE(StoredValidator(Local() + ".down").empty());

  served.Replace(second, kServedTime + 60);  // same size, new contents and time
  ASSERT_EQ(engine.Download(served.Url(), Local(), 0), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 0);
  EXPECT_EQ(ReadBytes(Local()), second);
}

// The served file is untouched, so the stored validator still matches and the second download
// continues from the working file.
TEST_F(RealPeers, NginxUnchangedFileIsResumedWithItsValidator) {
  const std::string bytes = testservice::PatternBytes(0, 300000, 7);
  const ServedFile served(UniqueName("steady-"), bytes, kServedTime);
  StopPartWay(engine, served.Url(), Local());
  ASSERT_EQ(engine.Download(served.Url(), Local(), 0), kDownloadDone);
  EXPECT_EQ(engine.m_bResumed, 1);
  EXPECT_EQ(ReadBytes(Local()), bytes);
}

// One proxy setup and the result expected from it. With auth 1, the engine sends user and password
// to the proxy.
struct ProxyCase {
  const char* name;
  int type;
  std::uint16_t port;
  int auth;
  std::string user;
  std::string password;
  std::string url;
  int result;
};

TEST_F(RealPeers, Socks5ThroughDante) {
  const NetPeers& peers = *Peers();
  const std::string bytes = testservice::PatternBytes(0, 100000, 8);
  const ServedFile served(UniqueName("socks-"), bytes, kServedTime);
  // This host name cannot be resolved on the test machine, so the download can succeed only if the
  // proxy resolves it. The service then answers with its own 12000-byte data file, not the served
  // one.
  const std::string byName = "http://peer..test:" + std::to_string(peers.servicePort) + "/files/data.bin";
  const ProxyCase cases[] = {
      {"open", kProxySocks5, peers.socks5OpenPort, 0, "", "", served.Url(), kDownloadDone},
      {"open, host name resolved by the proxy", kProxySocks5, peers.socks5OpenPort, 0, "", "", byName, kDownloadDone},
      {"password", kProxySocks5, peers.socks5PasswordPort, 1, peers.socksUser, peers.socksPassword, served.Url(),
       kDownloadDone},
      {"wrong password", kProxySocks5, peers.socks5PasswordPort, 1, peers.socksUser, "wrong", served.Url(),
       kDownloadFailed},
      {"password wanted, none offered", kProxySocks5, peers.socks5PasswordPort, 0, "", "", served.Url(),
       kDownloadFailed},
  };
  // Each case gets a fresh engine and folder, so no working file or proxy setting carries from one
  // case into the next.
  for (const ProxyCase& c : cases) {
    TempDir folder;
    CHttpDownload fresh(time);
    fresh.m_nProxyType = c.type;
    fresh.m_strProxyHost = "127.0.0.1";
    fresh.m_wProxyPort = c.port;
    fresh.m_bProxyAuth = c.auth;
    fresh.m_strProxyUser = c.user;
    fresh.m_strProxyPassword = c.password;
    const std::string local = folder.File("got.bin");
    EXPECT_EQ(fresh.Download(c.url, local, 0), c.result) << c.name;
    if (c.result == kDownloadDone) {
      // The byName URL reaches the service's data file. Every other URL reaches the 100000-byte
      // served file.
      EXPECT_EQ(ReadBytes(local), c.url == byName ? testservice::PatternBytes(0, 12000) : bytes) << c.name;
    }
  }
}

// One SOCKS 4 or 4a setup with the opening the service must echo back. The summary stays empty for
// cases that must fail.
struct Socks4Case {
  const char* name;
  int type;
  std::string host;
  std::string user;
  int result;
  std::string summary;
};

// The service answers /echo/socks4 with a line describing the proxy request it got, followed by
// the HTTP request itself. Under 4a, a name this side can resolve ("localhost") still goes out as
// an address, while one it cannot resolve is handed to the proxy.
TEST_F(RealPeers, Socks4And4aThroughTheTestService) {
  const std::string port = std::to_string(Peers()->servicePort);
  const Socks4Case cases[] = {
      {"SOCKS 4", kProxySocks4, "127.0.0.1", "u", kDownloadDone, "SOCKS4 port=" + port + " address=127.0.0.1 user=u"},
      {"SOCKS 4a, name resolved here", kProxySocks4a, "localhost", "u", kDownloadDone,
       "SOCKS4 port=" + port + " address=127.0.0.1 user=u"},
      {"SOCKS 4a, name left to the proxy", kProxySocks4a, "peer..test", "", kDownloadDone,
       "SOCKS4A port=" + port + " host=peer..test user="},
      {"SOCKS 4 refused", kProxySocks4, "127.0.0.1", "refused", kDownloadFailed, ""},
  };
  for (const Socks4Case& c : cases) {
    TempDir folder;
    CHttpDownload fresh(time);
    fresh.m_nProxyType = c.type;
    fresh.m_strProxyHost = "127.0.0.1";
    fresh.m_wProxyPort = Peers()->servicePort;
    fresh.m_strProxyUser = c.user;
    const std::string local = folder.File("echo.txt");
    EXPECT_EQ(fresh.Download("http://" + c.host + ":" + port + "/echo/socks4", local, 0), c.result) << c.name;
    if (c.result != kDownloadDone) continue;
    // Only the summary line and the request line are compared. The header lines after them are
    // checked byte for byte in RequestsAreSentByteForByte.
    const std::string expected = c.summary + "\r\nGET /echo/socks4 HTTP/1.1\r\n";
    EXPECT_EQ(ReadBytes(local).value_or("").substr(0, expected.size()), expected) << c.name;
  }
}

// Through the HTTP proxy, a redirect that names only a path keeps the original host. So m_strUrl
// afterwards names peer..test with the new path.
TEST_F(RealPeers, HttpProxyFollowsARedirectToAPath) {
  engine.m_nProxyType = kProxyHttp;
  engine.m_strProxyHost = "127.0.0.1";
  engine.m_wProxyPort = Peers()->servicePort;
  ASSERT_EQ(engine.Download("http://peer..test/moved/path", Local(), 0), kDownloadDone);
  EXPECT_EQ(engine.m_strUrl, "http://peer..test/files/data.bin");
  EXPECT_EQ(ReadBytes(Local()), testservice::PatternBytes(0, 12000));
}

// A proxy type the engine does not know ends the download as hopeless, not as failed.
TEST_F(RealPeers, UnknownProxyTypeIsHopeless) {
  engine.m_nProxyType = 2;
  EXPECT_EQ(engine.Download(ServiceUrl("/files/data.bin"), Local(), 0), kDownloadHopeless);
}

}  // namespace
