// One update in a real folder with a scripted host: the new files go in with the old ones kept
// aside, settings and the running updater stay, a release the publisher did not sign for this
// name and build, an older one, a bad release or a tool that stays changes nothing, and a new tool
// that shows no window is rolled back and the old one started again.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "codec/sha256.h"
#include "companions/updater/update_job.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "tests/pe_builder.h"
#include "tests/temp_dir.h"
#include "tests/test_signing.h"
#include "tests/zip_builder.h"

namespace {

using Snapshot = std::map<std::string, std::string>;

std::string Tool(std::uint16_t build, const std::string& mark) {
  return TestPe(TestPeOptions{FileVersion{1, 2, 0, build}}).Bytes() + mark;
}

const std::string kSep(1, platform::kPathSeparator);
const std::string kUrl = "http://www.tavrix.example/Tavrix-10012.zip";
const std::string kName = "Tavrix-10012.zip";

TestZipEntries Release(std::uint16_t build) {
  return {{"Tavrix.exe", Tool(build, "new tool")},
          {"tvocomm.dll", "new library"},
          {"Config.ini", "[GeneralCfg]\r\nAutoPrepare=0\r\n"},
          {"Extra.ini", "[New]\r\n"},
          {"tavroUpdateTool.exe", "updater of the release"},
          {"data/tavro.DAT", "new data"}};
}

class ScriptedHost : public UpdateHost {
 public:
  explicit ScriptedHost(std::string program) : program_(std::move(program)) {}
  void Stage(UpdateStage stage) override { stages.push_back(stage); }
  int Download(const std::string& url, const std::string& path) override {
    urls.push_back(url);
    if (url == kUrl + ".sig") {
      if (!signature) return 6;
      WriteBytes(path, *signature);
      return 0;
    }
    if (downloadResult == 0) WriteBytes(path, archive);
    return downloadResult;
  }
  bool EndTool() override {
    ++endRequests;
    return toolEnds;
  }
  bool StartTool(const std::string& program) override {
    EXPECT_EQ(program, program_);
    started.push_back(ReadBytes(program).value_or(""));
    const bool shows = windowShows.empty() || windowShows.front();
    if (!windowShows.empty()) windowShows.erase(windowShows.begin());
    return shows;
  }

  std::string archive;
  std::optional<std::string> signature;  // served beside the archive
  int downloadResult = 0;
  bool toolEnds = true;
  std::vector<bool> windowShows;
  std::vector<UpdateStage> stages;
  std::vector<std::string> urls;
  int endRequests = 0;
  std::vector<std::string> started;

 private:
  std::string program_;
};

class UpdateJobTest : public testing::Test {
 protected:
  UpdateJobTest() {
    WriteBytes(dir_.File("Tavrix.exe"), Tool(10011, "old tool"));
    WriteBytes(dir_.File("tvocomm.dll"), "old library");
    WriteBytes(dir_.File("Config.ini"), "[GeneralCfg]\r\nAutoPrepare=1\r\nGamePath=C:\\QQSpeed\r\n");
    WriteBytes(dir_.File("tavroUpdateTool.exe"), "running updater");
    platform::MakeFolders(dir_.File("shots"));
    WriteBytes(dir_.File("shots" + kSep + "1.bmp"), "the player's picture");
    Serve(Zip(Release(10012)));
  }

  // The archive served with the signature the key makes with the comment (by default the
  // publisher's, with the build's test key, for the archive's name and 10012).
  void Serve(const std::string& archive, const std::string& comment = SignedComment(10012, kName),
             const std::string& key = BuildTestKeyPair().secretKey) {
    host_.archive = archive;
    const std::string path = zips_.File("signed.zip");
    WriteBytes(path, archive);
    EXPECT_TRUE(SignFile(key, path, path + ".sig", comment));
    host_.signature = ReadBytes(path + ".sig");
  }

  std::string Zip(const TestZipEntries& entries) {
    const std::string path = zips_.File("release.zip");
    EXPECT_TRUE(WriteTestZip(path, entries));
    return ReadBytes(path).value_or("");
  }
  // Every file of the tool's folder but the downloaded archive.
  Snapshot Files() const {
    Snapshot files;
    for (const std::string& name : platform::ListFilesUnder(dir_.Prefix()).value_or(std::vector<std::string>{})) {
      if (name != kReleaseArchive) files[name] = ReadBytes(dir_.File(name)).value_or("");
    }
    return files;
  }
  UpdateOutcome Run(const std::string& sha256 = "", const std::string& version = "10012") {
    return RunUpdate(UpdateOrder{version, kUrl, dir_.Prefix(), sha256}, host_);
  }

  TempDir dir_;
  TempDir zips_;
  ScriptedHost host_{dir_.File("Tavrix.exe")};
};

TEST_F(UpdateJobTest, ANewReleaseReplacesTheToolAndKeepsItsSettings) {
  const Snapshot before = Files();
  EXPECT_EQ(Run(Sha256Hex(host_.archive)), UpdateOutcome::kUpdated);
  EXPECT_EQ(host_.urls, (std::vector<std::string>{kUrl + ".sig", kUrl}));
  const Snapshot expected = {{"Config.ini", before.at("Config.ini")},
                             {"Extra.ini", "[New]\r\n"},
                             {"Tavrix.exe", Tool(10012, "new tool")},
                             {"data" + kSep + "tavro.DAT", "new data"},
                             {"shots" + kSep + "1.bmp", "the player's picture"},
                             {"tavroUpdateTool.exe", "running updater"},
                             {"tvocomm.dll", "new library"}};
  EXPECT_EQ(Files(), expected) << "nothing of the job is left behind";
  EXPECT_FALSE(platform::FileExists(dir_.File(kReleaseArchive)));
  EXPECT_FALSE(platform::FileExists(dir_.File(kReleaseSignature)));
  EXPECT_EQ(host_.endRequests, 1);
  EXPECT_EQ(host_.started, std::vector<std::string>{Tool(10012, "new tool")});
  EXPECT_EQ(host_.stages,
            (std::vector<UpdateStage>{UpdateStage::kDownloading, UpdateStage::kChecking, UpdateStage::kWaitingForTool,
                                      UpdateStage::kReplacing, UpdateStage::kStartingTool}));
}

// Before the tool is asked to end, a release the publisher did not sign for this name and build,
// one not newer than the installed tool, or a bad release leaves everything as it was and the
// archive deleted; so does a tool that does not end (its archive kept for a retry).
TEST_F(UpdateJobTest, NothingChangesWithoutAGoodReleaseAndAnEndedTool) {
  TempDir other;
  const std::optional<TestKeyPair> stranger = MakeKeyPair(other.Prefix());
  ASSERT_TRUE(stranger);
  struct Row {
    const char* what;
    std::function<void()> serve;
    std::string version;  // announced
    std::string sha256;
    bool toolEnds;
    UpdateOutcome outcome;
    std::size_t downloads;
    int endRequests;
    bool archiveKept;
  };
  const std::string wrongDigest(64, 'a');
  const Row rows[] = {
      {"download fails", [&] { host_.downloadResult = 7; }, "10012", "", true, UpdateOutcome::kDownloadFailed, 2, 0,
       false},
      {"unsigned", [&] { host_.signature.reset(); }, "10012", "", true, UpdateOutcome::kUnsigned, 1, 0, false},
      {"signed by another key", [&] { Serve(Zip(Release(10012)), SignedComment(10012, kName), stranger->secretKey); },
       "10012", "", true, UpdateOutcome::kBadSignature, 2, 0, false},
      {"changed after signing", [&] { host_.archive = Zip(Release(10013)); }, "10012", "", true,
       UpdateOutcome::kBadSignature, 2, 0, false},
      {"a signature that is none", [&] { host_.signature = "<html>404</html>"; }, "10012", "", true,
       UpdateOutcome::kBadSignature, 2, 0, false},
      {"the updater's signature", [&] { Serve(Zip(Release(10012)), SignedComment(10012, "tavroUpdateTool.exe")); },
       "10012", "", true, UpdateOutcome::kWrongName, 2, 0, false},
      {"an older signed release replayed", [&] { Serve(Zip(Release(10012)), SignedComment(10011, kName)); }, "10012",
       "", true, UpdateOutcome::kWrongBuild, 2, 0, false},
      {"the installed build announced", [] {}, "10011", "", true, UpdateOutcome::kNotNewer, 0, 0, false},
      {"an older build announced", [] {}, "9000", "", true, UpdateOutcome::kNotNewer, 0, 0, false},
      {"not a zip", [&] { Serve("PK\x03\x04 cut"); }, "10012", "", true, UpdateOutcome::kDamaged, 2, 0, false},
      {"no tool",
       [&] {
         Serve(Zip({{"readme.txt", "x"}}));
       },
       "10012", "", true, UpdateOutcome::kNoTool, 2, 0, false},
      {"a tool of another build", [&] { Serve(Zip(Release(10013))); }, "10012", "", true, UpdateOutcome::kWrongBuild, 2,
       0, false},
      {"wrong digest", [] {}, "10012", wrongDigest, true, UpdateOutcome::kWrongDigest, 2, 0, false},
      {"tool stays", [] {}, "10012", "", false, UpdateOutcome::kToolStillRuns, 2, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Snapshot before = Files();
    host_ = ScriptedHost(dir_.File("Tavrix.exe"));
    Serve(Zip(Release(10012)));
    row.serve();
    host_.toolEnds = row.toolEnds;
    EXPECT_EQ(Run(row.sha256, row.version), row.outcome);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(host_.urls.size(), row.downloads);
    EXPECT_EQ(host_.endRequests, row.endRequests);
    EXPECT_TRUE(host_.started.empty());
    EXPECT_EQ(platform::FileExists(dir_.File(kReleaseArchive)), row.archiveKept);
    EXPECT_FALSE(platform::FileExists(dir_.File(kReleaseSignature)));
    platform::RemoveFile(dir_.File(kReleaseArchive));
  }
}

TEST_F(UpdateJobTest, ANewToolWithoutAWindowIsRolledBack) {
  const Snapshot before = Files();
  host_.windowShows = {false, true};
  EXPECT_EQ(Run(), UpdateOutcome::kNewToolSilent);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(host_.started, (std::vector<std::string>{Tool(10012, "new tool"), Tool(10011, "old tool")}));
}

// A file of the release that cannot go in ("data" is a file in the tool's folder, not a folder):
// what was already replaced goes back, and the old tool starts again.
TEST_F(UpdateJobTest, AFileThatCannotBeReplacedPutsEverythingBack) {
  WriteBytes(dir_.File("data"), "a file, not a folder");
  const Snapshot before = Files();
  EXPECT_EQ(Run(), UpdateOutcome::kReplaceFailed);
  EXPECT_EQ(Files(), before);
  EXPECT_EQ(host_.started, std::vector<std::string>{Tool(10011, "old tool")});
}

// A folder of the player's where the release has a file is never moved aside (it would go with
// the old files): the update stops and everything is as it was.
TEST_F(UpdateJobTest, AFolderInAFilesPlaceIsLeftAlone) {
  platform::RemoveFile(dir_.File("tvocomm.dll"));
  platform::MakeFolders(dir_.File("tvocomm.dll"));
  WriteBytes(dir_.File("tvocomm.dll" + kSep + "notes.txt"), "the player's");
  const Snapshot before = Files();
  EXPECT_EQ(Run(), UpdateOutcome::kReplaceFailed);
  EXPECT_EQ(Files(), before);
}

}  // namespace
