// The update check against a played version service: the tool current or not, the updater kept
// current with signed updaters only, every failure spoken only to a user who asked, the record published for the
// updater, and one check at a time.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/update_record.h"
#include "base/window_messages.h"
#include "platform/files.h"
#include "platform/profile_file.h"
#include "platform/shared_memory.h"
#include "services/update_check.h"
#include "services/version_request.h"
#include "tavrix_version.h"
#include "tests/scripted_transport.h"
#include "tests/temp_dir.h"
#include "tests/test_signing.h"
#include "tests/version_service_fake.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

// Shown when a check fails, captioned with the name given to the context.
constexpr const char* kFailure = "网络连接失败，请稍后重试！";
// Shown on request when the tool is current or newer than the offer.
constexpr const char* kCurrent = "您已是最新版本，无需更新！";
// The updater is served at this address, and its signature at the same address plus .sig.
constexpr const char* kUpdaterUrl = "http://www.tavrix.example/down/tavroUpdateTool.exe";
// Returned by the download hook for an address that served_ does not hold.
constexpr int kNotFound = 6;

using Values = std::map<std::string, std::string>;

// The service's values as a list its answer carries.
std::string ListOf(const Values& values) {
  std::string list = "code=100";
  for (const auto& [name, value] : values) list += "&" + name + "=" + value;
  return list;
}

// Offers build kToolBuild + 1 with updater number 2. Cases change single values from here.
Values Newer() {
  return {{"softVer", std::to_string(kToolBuild + 1)},
          {"softDownUrl", "http://www.tavrix.example/down/Tavrix-10012.zip"},
          {"softHandworkDownUrl", "http://www.tavrix.example/download"},
          {"updSoftVer", "2"},
          {"updSoftDownUrl", kUpdaterUrl},
          {"softUpDesc", "faster start"},
          {"softUpDate", "2026-12-12"}};
}

// Stands in for the main window. It always exists and answers each send with 0. It notes each
// posted message, so tests can see whether WM_UPDATE_LAUNCH was posted.
class RecordingWindow final : public platform::MessageTarget {
 public:
  bool Exists() const override { return true; }
  std::intptr_t Send(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  bool Post(unsigned message, std::uintptr_t, std::intptr_t) override {
    posted.push_back(message);
    return true;
  }
  std::vector<unsigned> posted;
};

// Keeps the work it is given until the test runs it.
class HeldWorkers final : public platform::Workers {
 public:
  // Start always reports success but runs nothing. The test calls the held work itself, so it
  // decides when a check runs.
  bool Start(std::function<void()> work) override {
    held.push_back(std::move(work));
    return true;
  }
  std::vector<std::function<void()>> held;
};

// Writes in binary so that \r\n in ToolVer.ini is kept as written.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
// A missing file reads as an empty string, which tests use to see that no updater is installed.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class UpdateCheckTest : public testing::Test {
 protected:
  // transport_ holds service_ by reference, and service_ is declared first. Answers set later
  // through Serve therefore reach the transport.
  UpdateCheckTest() : transport_(std::ref(service_)) {
    // The counter and the process ID make each fixture's mapping name unique, so tests and
    // parallel runs never open each other's record.
    static int counter = 0;
    context_ = std::make_shared<UpdateCheckContext>(transport_, window_, 0x00ABCDEF, "Tavrix", dir_.Prefix());
    context_->mappingName = "TavrixUpdateCheckTest" + std::to_string(++counter) + "_" + std::to_string(Pid());
    // Records each call. On the first call it notes whether path plus .down was already gone. It
    // returns kNotFound for an address served_ lacks. Otherwise it writes the served bytes only
    // when downloadResult_ is 0 or 1 and returns downloadResult_.
    context_->download = [this](const std::string& url, const std::string& path) {
      downloads_.push_back(url + " -> " + path);
      if (downloads_.size() == 1) downloadedOverWorkingFile_ = !platform::FileExists(path + ".down");
      const auto served = served_.find(url);
      if (served == served_.end()) return kNotFound;
      if (downloadResult_ <= 1) WriteFile(path, served->second);
      return downloadResult_;
    };
    context_->showMessage = [this](const std::string& text, const std::string& caption) {
      messages_.push_back(text + " | " + caption);
    };
    // Every test starts with an installed updater whose contents are "old updater".
    WriteFile(dir_.File("tavroUpdateTool.exe"), "old updater");
  }
  // POSIX shared-memory names outlive the process, so the mapping is unlinked here.
  ~UpdateCheckTest() override {
#if !defined(_WIN32)
    shm_unlink(("/" + context_->mappingName).c_str());
#endif
  }

  static int Pid() {
#if defined(_WIN32)
    return static_cast<int>(GetCurrentProcessId());
#else
    return static_cast<int>(getpid());
#endif
  }

  // Every challenge gets one line: bingo, then the hex of the challenge followed by the value
  // list, enciphered with the key derived from that challenge.
  void Serve(const Values& values) {
    service_.answer = [values](const std::string& challenge) {
      return std::vector<std::string>{"bingo" +
                                      EncipheredHex(VersionRequestKey(challenge), challenge + ListOf(values))};
    };
  }

  // The updater for download with its signature, signed with the build's test key as the
  // publisher signs it (by default for its name and the number).
  void ServeUpdater(const std::string& bytes, int number, const std::string& comment = "") {
    // Signs a file with these bytes, then serves the bytes at kUpdaterUrl and the signature file's
    // contents at kUpdaterUrl.sig.
    const std::string file = served_dir_.File("tavroUpdateTool.exe");
    WriteFile(file, bytes);
    ASSERT_TRUE(SignFile(BuildTestKeyPair().secretKey, file, file + ".sig",
                         comment.empty() ? SignedComment(number, "tavroUpdateTool.exe") : comment));
    served_[kUpdaterUrl] = bytes;
    served_[std::string(kUpdaterUrl) + ".sig"] = ReadFile(file + ".sig");
  }

  // Sets both flags as a starter would. manual decides whether messages are shown, and the check
  // must clear m_bUpdateChecking before it returns.
  int Check(bool manual) {
    context_->m_bManualUpdateCheck = manual ? 1 : 0;
    context_->m_bUpdateChecking = 1;
    return CheckForUpdate(*context_);
  }

  TempDir dir_;
  TempDir served_dir_;
  std::map<std::string, std::string> served_;
  VersionService service_;
  ScriptedTransport transport_;
  std::shared_ptr<RecordingWindow> window_ = std::make_shared<RecordingWindow>();
  std::shared_ptr<UpdateCheckContext> context_;
  std::vector<std::string> downloads_;
  std::vector<std::string> messages_;
  int downloadResult_ = 0;
  bool downloadedOverWorkingFile_ = false;
};

// What the user sees and whether the updater is started, for each answer, checked at start-up
// and on request.
TEST_F(UpdateCheckTest, OutcomesAtStartUpAndOnRequest) {
  struct Case {
    const char* name;
    std::function<void(Values&)> change;
    bool reachable;
    int result;
    // Null means nothing is said even on request.
    const char* spoken;  // on request; nothing at start-up
  };
  const Case cases[] = {
      {"newer tool", [](Values&) {}, true, 1, nullptr},
      {"current tool", [](Values& v) { v["softVer"] = std::to_string(kToolBuild); }, true, 0, kCurrent},
      {"older tool", [](Values& v) { v["softVer"] = std::to_string(kToolBuild - 1); }, true, 0, kCurrent},
      {"service unreachable", [](Values&) {}, false, 0, kFailure},
      {"no updater version", [](Values& v) { v.erase("updSoftVer"); }, true, 0, kFailure},
      {"no tool version", [](Values& v) { v.erase("softVer"); }, true, 0, kFailure},
      {"newer tool without its address", [](Values& v) { v.erase("softDownUrl"); }, true, 0, kFailure},
  };
  for (const Case& c : cases) {
    for (const bool manual : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (manual ? ", on request" : ", at start-up"));
      Values values = Newer();
      c.change(values);
      Serve(values);
      // With sent false the case's service is unreachable.
      service_.sent = c.reachable;
      messages_.clear();
      window_->posted.clear();
      EXPECT_EQ(Check(manual), c.result);
      EXPECT_EQ(context_->m_bUpdateChecking.load(), 0);
      // The current-tool message takes the 提示 caption; every other message takes the name given to
      // the context.
      const std::string caption = std::string(c.spoken == kCurrent ? "提示" : "Tavrix");
      // At start-up nothing is shown, whatever the answer; on request only the case's message is
      // shown.
      EXPECT_EQ(messages_, manual && c.spoken ? std::vector<std::string>{std::string(c.spoken) + " | " + caption}
                                              : std::vector<std::string>{});
      // Only a result of 1, the newer tool, posts WM_UPDATE_LAUNCH.
      EXPECT_EQ(window_->posted, c.result == 1 ? std::vector<unsigned>{WM_UPDATE_LAUNCH} : std::vector<unsigned>{});
    }
  }
}

TEST_F(UpdateCheckTest, TheRecordIsPublishedForTheUpdater) {
  Serve(Newer());
  ASSERT_EQ(Check(false), 1);
  // The check leaves the record in shared memory under mappingName, for the updater to open.
  void* mapping = platform::OpenSharedMapping(context_->mappingName);
  ASSERT_NE(mapping, nullptr);
  const auto* view = static_cast<const std::uint8_t*>(platform::MapSharedView(mapping, kSharedRecordSize));
  ASSERT_NE(view, nullptr);
  UpdateRecordBytes bytes;
  std::copy(view, view + kSharedRecordSize, bytes.begin());
  const UpdateSoftRecord record = UnpackUpdateSoftRecord(bytes);
  // The handle comes from the value given to the context; the exit message and flag are fixed
  // values, checked as numbers.
  EXPECT_EQ(record.hMainWnd, 0x00ABCDEFu);
  EXPECT_EQ(record.szSoftVer, std::to_string(kToolBuild + 1));
  EXPECT_EQ(record.szSoftDownUrl, "http://www.tavrix.example/down/Tavrix-10012.zip");
  EXPECT_EQ(record.szSoftHandworkDownUrl, "http://www.tavrix.example/download");
  EXPECT_EQ(record.szAppPath, dir_.Prefix());
  EXPECT_EQ(record.uExitMsg, 0x0593u);
  EXPECT_EQ(record.nFlag, 1u);
  EXPECT_EQ(record.szSoftUpDesc, "faster start");
  EXPECT_EQ(record.szSoftUpDate, "2026-12-12");
}

// L: ToolVer.ini's version (2 when missing), N: the service's updater version. A verified new
// updater's number goes into ToolVer.ini, so the next start does not download it again.
TEST_F(UpdateCheckTest, TheUpdaterIsKeptCurrent) {
  struct Case {
    const char* name;
    const char* toolVer;  // null: no ToolVer.ini
    int offered;
    bool updaterThere;
    int downloadResult;
    bool downloads;
    int result;
    const char* updaterAfter;
    int toolVerAfter;  // 0: no ToolVer.ini
  };
  // With no ToolVer.ini, L is 2: an offer of 2 downloads nothing and writes no file, while 3
  // downloads and writes ver=3. A missing updater is downloaded even though L is 9, and 9 becomes
  // 2. An installed 5 ignores an offer of 4. A download result of 7 fails the check and leaves
  // both the updater and L=1.
  const Case cases[] = {
      {"no ToolVer.ini, 2 offered", nullptr, 2, true, 0, false, 1, "old updater", 0},
      {"no ToolVer.ini, 3 offered", nullptr, 3, true, 0, true, 1, "new updater", 3},
      {"current by ToolVer.ini but missing", "9", 2, false, 0, true, 1, "new updater", 2},
      {"newer installed", "5", 4, true, 0, false, 1, "old updater", 5},
      {"already current on the server", "1", 2, true, 1, true, 1, "new updater", 2},
      {"the download fails", "1", 2, true, 7, true, 0, "old updater", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string program = dir_.File("tavroUpdateTool.exe");
    platform::RemoveFile(dir_.File("ToolVer.ini"));
    if (c.toolVer != nullptr)
      WriteFile(dir_.File("ToolVer.ini"), std::string("[UpdateVer]\r\nver=") + c.toolVer + "\r\n");
    platform::RemoveFile(program);
    if (c.updaterThere) WriteFile(program, "old updater");
    // A leftover from an interrupted download. The hook's first call checks that it was removed
    // before the new download began.
    WriteFile(dir_.File("tavroUpdateTool.emp.down"), "half of an older download");
    Values values = Newer();
    values["updSoftVer"] = std::to_string(c.offered);
    Serve(values);
    ServeUpdater("new updater", c.offered);
    downloads_.clear();
    downloadResult_ = c.downloadResult;
    EXPECT_EQ(Check(true), c.result);
    EXPECT_EQ(downloads_.empty(), !c.downloads);
    if (c.downloads) {
      // The download goes to the working file tavroUpdateTool.emp, never straight over the
      // installed program.
      EXPECT_EQ(downloads_[0], values["updSoftDownUrl"] + " -> " + dir_.File("tavroUpdateTool.emp"));
      EXPECT_TRUE(downloadedOverWorkingFile_) << "the old working file went first";
    }
    EXPECT_EQ(ReadFile(program), c.updaterAfter);
    EXPECT_EQ(platform::FileExists(dir_.File("ToolVer.ini")), c.toolVerAfter != 0);
    // Reading with default 0 gives 0 for a missing file, which matches toolVerAfter's 0.
    EXPECT_EQ(static_cast<int>(platform::ReadProfileInt("UpdateVer", "ver", 0, dir_.File("ToolVer.ini"))),
              c.toolVerAfter);
  }
}

// A forged answer offers an updater that is not the publisher's, for this address and number: it
// is deleted with its signature, the installed updater stays and is the one started, and
// ToolVer.ini keeps its number. Without an installed updater the check fails.
TEST_F(UpdateCheckTest, OnlyASignedUpdaterReplacesTheInstalledOne) {
  TempDir other;
  // A key pair of its own, made in another folder, stands for a signer who is not the publisher.
  const std::optional<TestKeyPair> stranger = MakeKeyPair(other.Prefix());
  ASSERT_TRUE(stranger);
  struct Case {
    const char* what;
    std::function<void()> serve;
  };
  const Case cases[] = {
      {"unsigned",
       [&] {
         ServeUpdater("forged updater", 3);
         // The signature address is no longer served.
         served_.erase(std::string(kUpdaterUrl) + ".sig");
       }},
      {"signed by another key",
       [&] {
         const std::string file = served_dir_.File("forged.exe");
         WriteFile(file, "forged updater");
         // Correctly formed, with the right comment, but signed by the stranger's key.
         ASSERT_TRUE(SignFile(stranger->secretKey, file, file + ".sig", SignedComment(3, "tavroUpdateTool.exe")));
         served_[kUpdaterUrl] = "forged updater";
         served_[std::string(kUpdaterUrl) + ".sig"] = ReadFile(file + ".sig");
       }},
      {"the release signed as the updater",
       [&] { ServeUpdater("forged updater", 3, SignedComment(3, "Tavrix-1.2.0.10012-win64.zip")); }},
      {"an older signed updater replayed", [&] { ServeUpdater("forged updater", 2); }},
      {"a changed updater",
       [&] {
         ServeUpdater("new updater", 3);
         // The signature was made over "new updater", but different bytes are served.
         served_[kUpdaterUrl] = "forged updater";
       }},
      {"a signature that is none",
       [&] {
         ServeUpdater("forged updater", 3);
         // The signature address answers with an HTML page instead of a signature.
         served_[std::string(kUpdaterUrl) + ".sig"] = "<html>404</html>";
       }},
  };
  for (const Case& c : cases) {
    for (const bool installed : {true, false}) {
      SCOPED_TRACE(testing::Message() << c.what << (installed ? "" : ", no updater installed"));
      platform::RemoveFile(dir_.File("tavroUpdateTool.exe"));
      if (installed) WriteFile(dir_.File("tavroUpdateTool.exe"), "old updater");
      WriteFile(dir_.File("ToolVer.ini"), "[UpdateVer]\r\nver=2\r\n");
      Values values = Newer();
      values["updSoftVer"] = "3";
      Serve(values);
      // Cleared, so that only what the case serves is offered.
      served_.clear();
      c.serve();
      messages_.clear();
      window_->posted.clear();
      // With an updater installed the check still succeeds and launches it. Without one it fails,
      // and since it was requested the failure is spoken.
      EXPECT_EQ(Check(true), installed ? 1 : 0);
      EXPECT_EQ(ReadFile(dir_.File("tavroUpdateTool.exe")), installed ? "old updater" : "");
      // Neither the working file nor its signature may be left behind.
      EXPECT_FALSE(platform::FileExists(dir_.File("tavroUpdateTool.emp")));
      EXPECT_FALSE(platform::FileExists(dir_.File("tavroUpdateTool.emp.sig")));
      EXPECT_EQ(ReadFile(dir_.File("ToolVer.ini")), "[UpdateVer]\r\nver=2\r\n");
      EXPECT_EQ(window_->posted, installed ? std::vector<unsigned>{WM_UPDATE_LAUNCH} : std::vector<unsigned>{});
      EXPECT_EQ(messages_,
                installed ? std::vector<std::string>{} : std::vector<std::string>{std::string(kFailure) + " | Tavrix"});
    }
  }
}

// A download that reports success but left no file: nothing verifies, the installed updater stays.
TEST_F(UpdateCheckTest, AnUpdaterDownloadThatLeftNoFileKeepsTheInstalledUpdater) {
  Values values = Newer();
  values["updSoftVer"] = "3";
  Serve(values);
  // Reports success without writing anything.
  context_->download = [](const std::string&, const std::string&) { return 0; };
  Check(false);
  EXPECT_EQ(ReadFile(dir_.File("tavroUpdateTool.exe")), "old updater");
  // No ToolVer.ini is written, since nothing was verified.
  EXPECT_FALSE(platform::FileExists(dir_.File("ToolVer.ini")));
}

TEST_F(UpdateCheckTest, AMissingUpdaterWithoutAnAddressIsAFailure) {
  // No updater is installed and there is no address to fetch one from, so the check fails without
  // trying a download.
  platform::RemoveFile(dir_.File("tavroUpdateTool.exe"));
  Values values = Newer();
  values.erase("updSoftDownUrl");
  Serve(values);
  EXPECT_EQ(Check(true), 0);
  EXPECT_EQ(messages_, std::vector<std::string>{std::string(kFailure) + " | Tavrix"});
  EXPECT_TRUE(downloads_.empty());
}

// "检查更新" while the start-up check runs starts no second check and makes the running one speak.
TEST_F(UpdateCheckTest, OneCheckAtATimeAndARequestMakesTheRunningOneSpeak) {
  Values values = Newer();
  // The tool is current, so the check speaks only if asked.
  values["softVer"] = std::to_string(kToolBuild);
  Serve(values);
  HeldWorkers workers;
  // The start-up check is held, not run. The request made while it is pending starts nothing, and
  // the second start-up call adds nothing, so one piece of work is held.
  StartUpdateCheck(context_, workers);
  CheckForUpdateOnRequest(context_, workers);
  StartUpdateCheck(context_, workers);
  ASSERT_EQ(workers.held.size(), 1u);
  // Run now, the check speaks the current message because of the request made while it was
  // pending, and it clears the checking flag.
  workers.held[0]();
  EXPECT_EQ(messages_, std::vector<std::string>{std::string(kCurrent) + " | 提示"});
  EXPECT_EQ(context_->m_bUpdateChecking.load(), 0);
  // Once the flag is clear, a request starts a second check.
  CheckForUpdateOnRequest(context_, workers);
  EXPECT_EQ(workers.held.size(), 2u) << "a new check once the first has ended";
}

}  // namespace
