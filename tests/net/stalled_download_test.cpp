// Downloads that bring no new byte end: a server that closes after its header, or sends the same
// first bytes again and again, or stays busy, makes the engine give up after its bound of requests
// or time (virtual time here), and the update check that uses the engine ends with it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "net/http_download.h"
#include "platform/files.h"
#include "services/update_check.h"
#include "services/version_request.h"
#include "tests/net/net_peers.h"
#include "tests/net/recorders.h"
#include "tests/scripted_transport.h"
#include "tests/temp_dir.h"
#include "tests/version_service_fake.h"
#include "tools/testservice/body_pattern.h"

namespace {

// The full body. A finished trickle download must equal it, and the repeating server leaves its
// first 5000 bytes in the working file.
const std::string kStalledData = testservice::PatternBytes(0, 12000);

// pauses lists, in order, the virtual waits the PauseLog records; working is nullopt when no
// working file is left.
struct StallCase {
  const char* name;
  std::string path;
  int retryMode;
  std::uint32_t retryDelay;
  int result;
  std::vector<std::uint32_t> pauses;
  std::optional<std::string> working;  // what the working file holds afterwards
};

TEST(StalledDownload, GivesUpAfterItsBoundWithoutANewByte) {
  ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
  // Header alone gives 20 pauses of 500 and an empty but existing working file. Repeated first
  // bytes give 21 pauses. A busy server with retry mode 2 and delay 10000 gives six pauses of
  // 10000, the 60 s of its name. Trickle gives 23 pauses of 500 and then the whole file.
  const StallCase cases[] = {
      {"the header alone, every time", "/closes-after-head/data.bin", 0, 0, kDownloadStalled,
       std::vector<std::uint32_t>(20, 500), ""},
      {"the same first bytes again and again", "/repeats-first-bytes/data.bin", 0, 0, kDownloadStalled,
       std::vector<std::uint32_t>(21, 500), kStalledData.substr(0, 5000)},
      {"a busy server retried without limit: 60 s", "/status/busy", 2, 10000, kDownloadStalled,
       std::vector<std::uint32_t>(6, 10000), std::nullopt},
      {"500 new bytes per request: no bound reached", "/trickle/data.bin", 0, 0, kDownloadDone,
       std::vector<std::uint32_t>(23, 500), std::nullopt},
  };
  for (const StallCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    PauseLog time;
    // The engine's waits go to the PauseLog, whose pauses are compared below.
    CHttpDownload engine(time);
    engine.m_dwBlockPause = 0;
    engine.m_nRetryMode = c.retryMode;
    engine.m_dwRetryDelay = c.retryDelay;
    const std::string local = dir.File("data.bin");
    EXPECT_EQ(engine.Download(ServiceUrl(c.path), local, 0), c.result);
    EXPECT_EQ(time.pauses, c.pauses);
    EXPECT_EQ(ReadBytes(local + ".down"), c.working);
    // ReadBytes gives nullopt for a missing file, so the final file exists only when the download
    // finished.
    EXPECT_EQ(ReadBytes(local), c.result == kDownloadDone ? std::optional(kStalledData) : std::nullopt);
  }
}

// A message target that claims to exist and accepts every message, so the check needs no window.
class NoWindow final : public platform::MessageTarget {
 public:
  bool Exists() const override { return true; }
  std::intptr_t Send(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  bool Post(unsigned, std::uintptr_t, std::intptr_t) override { return true; }
};

// The version service offers a newer updater from a server that closes after its header.
TEST(StalledDownload, TheUpdateCheckEndsWithIt) {
  ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
  TempDir dir;
  WriteBytes(dir.File(kUpdaterProgram), "installed updater");
  const std::map<std::string, std::string> values = {
      {"softVer", std::to_string(kToolBuild)},
      {"softDownUrl", ServiceUrl("/files/data.bin")},
      {"updSoftVer", "3"},
      {"updSoftDownUrl", ServiceUrl("/closes-after-head/tavroUpdateTool.exe")}};
  VersionService service;
  service.answer = [&](const std::string& challenge) {
    std::string list = "code=100";
    for (const auto& [name, value] : values) list += "&" + name + "=" + value;
    // The answer is "code=100" followed by every value in the map's key order, enciphered with the
    // key derived from the challenge and prefixed with "bingo".
    return std::vector<std::string>{"bingo" + EncipheredHex(VersionRequestKey(challenge), challenge + list)};
  };
  ScriptedTransport transport(std::ref(service));
  UpdateCheckContext context(transport, std::make_shared<NoWindow>(), 0, "Tavrix", dir.Prefix());
  PauseLog time;
  std::vector<int> downloads;
  context.download = [&](const std::string& url, const std::string& path) {
    // Each download gets a fresh engine, but all share one PauseLog, so the count below covers
    // every download of the check.
    CHttpDownload engine(time);
    downloads.push_back(engine.Download(url, path, 0));
    return downloads.back();
  };
  std::vector<std::string> messages;
  context.showMessage = [&](const std::string& text, const std::string&) { messages.push_back(text); };
  context.m_bManualUpdateCheck = 1;
  // Set as though a check were running; it must be cleared by the end.
  context.m_bUpdateChecking = 1;

  EXPECT_EQ(CheckForUpdate(context), 0);
  EXPECT_EQ(downloads, std::vector<int>{kDownloadStalled});
  // The same 20 pauses as the header-alone case above.
  EXPECT_EQ(time.pauses.size(), 20u);
  EXPECT_EQ(context.m_bUpdateChecking.load(), 0);  // "检查更新" can start the next check
  EXPECT_EQ(messages.size(), 1u);
  // The failed download leaves the installed updater untouched.
  EXPECT_EQ(ReadBytes(dir.File(kUpdaterProgram)), "installed updater");
}

}  // namespace
