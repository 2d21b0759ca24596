// One update in a real folder with a scripted host: the new files go in with the old ones kept
// aside, settings and the running updater stay, a release the publisher did not sign for this name
// and build, an older one, a bad release or a tool that stays changes nothing, and a new tool that
// does not publish its window is rolled back and the old one started again.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "codec/sha256.h"
#include "companions/updater/update_job.h"
#include "platform/files.h"
#include "tests/update_job_fixture.h"

namespace {

class UpdateJobTest : public testing::Test {
 protected:
  UpdateJobTest() {
    InstallOldTool(dir_);
    host_.Serve(ZipOf(Release(10012)));
  }

  Snapshot Files() const { return FilesOf(dir_); }
  UpdateOutcome Run(const std::string& sha256 = "", const std::string& version = "10012") {
    return RunUpdateIn(dir_, host_, SystemSwapFiles(), sha256, version);
  }

  TempDir dir_;
  ScriptedHost host_{dir_.File("Tavrix.exe")};
};

TEST_F(UpdateJobTest, ANewReleaseReplacesTheToolAndKeepsItsSettings) {
  const Snapshot before = Files();
  EXPECT_EQ(Run(Sha256Hex(host_.archive)), UpdateOutcome::kUpdated);
  EXPECT_EQ(host_.urls, (std::vector<std::string>{kReleaseUrl + ".sig", kReleaseUrl}));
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
  EXPECT_EQ(host_.versions, std::vector<std::string>{"1.2.0.10012"}) << "the list of installed programs says so";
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
      {"signed by another key",
       [&] { host_.Serve(ZipOf(Release(10012)), SignedComment(10012, kReleaseName), stranger->secretKey); }, "10012",
       "", true, UpdateOutcome::kBadSignature, 2, 0, false},
      {"changed after signing", [&] { host_.archive = ZipOf(Release(10013)); }, "10012", "", true,
       UpdateOutcome::kBadSignature, 2, 0, false},
      {"a signature that is none", [&] { host_.signature = "<html>404</html>"; }, "10012", "", true,
       UpdateOutcome::kBadSignature, 2, 0, false},
      {"the updater's signature",
       [&] { host_.Serve(ZipOf(Release(10012)), SignedComment(10012, "tavroUpdateTool.exe")); }, "10012", "", true,
       UpdateOutcome::kWrongName, 2, 0, false},
      {"an older signed release replayed",
       [&] { host_.Serve(ZipOf(Release(10012)), SignedComment(10011, kReleaseName)); }, "10012", "", true,
       UpdateOutcome::kWrongBuild, 2, 0, false},
      {"the installed build announced", [] {}, "10011", "", true, UpdateOutcome::kNotNewer, 0, 0, false},
      {"an older build announced", [] {}, "9000", "", true, UpdateOutcome::kNotNewer, 0, 0, false},
      {"not a zip", [&] { host_.Serve("PK\x03\x04 cut"); }, "10012", "", true, UpdateOutcome::kDamaged, 2, 0, false},
      {"no tool",
       [&] {
         host_.Serve(ZipOf({{"readme.txt", "x"}}));
       },
       "10012", "", true, UpdateOutcome::kNoTool, 2, 0, false},
      {"a tool of another build", [&] { host_.Serve(ZipOf(Release(10013))); }, "10012", "", true,
       UpdateOutcome::kWrongBuild, 2, 0, false},
      {"wrong digest", [] {}, "10012", wrongDigest, true, UpdateOutcome::kWrongDigest, 2, 0, false},
      {"tool stays", [] {}, "10012", "", false, UpdateOutcome::kToolStillRuns, 2, 1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Snapshot before = Files();
    host_ = ScriptedHost(dir_.File("Tavrix.exe"));
    host_.Serve(ZipOf(Release(10012)));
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
  EXPECT_TRUE(host_.versions.empty());
}

// An installed file the player made read-only is replaced all the same, and comes back as it was
// when the new tool does not start.
TEST_F(UpdateJobTest, AReadOnlyFileIsReplacedAndComesBackReadOnly) {
  namespace fs = std::filesystem;
  const std::string library = dir_.File("tvocomm.dll");
  const auto readOnly = [&] { return (fs::status(library).permissions() & fs::perms::owner_write) == fs::perms::none; };
  fs::permissions(library, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_TRUE(readOnly());
  const Snapshot before = Files();
  host_.windowShows = {false};
  EXPECT_EQ(Run(), UpdateOutcome::kNewToolSilent);
  EXPECT_EQ(Files(), before);
  EXPECT_TRUE(readOnly());
  EXPECT_EQ(Run(), UpdateOutcome::kUpdated);
  EXPECT_EQ(ReadBytes(library), std::string("new library"));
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
