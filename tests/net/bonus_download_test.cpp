// The bonus panel's downloads against nginx: the café archive unpacked beside the tool and never
// left behind, damaged or hostile archives refused, an archive reaching beyond its folder refused
// whole, a partly unpacked client removed, a stop honoured; the installer fetched anew and started
// once it is whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "services/bonus_downloads.h"
#include "tests/net/recorders.h"
#include "tests/net/served_file.h"
#include "tests/recording_processes.h"
#include "tests/temp_dir.h"
#include "tests/zip_builder.h"
#include "tools/testservice/body_pattern.h"

namespace {

// The client's bytes, compared byte for byte after unpacking to prove the file arrived whole.
const std::string kClientBytes = "MZ the cafe client";

// Writes the entries as a zip in a scratch folder and reads the result back. If the read fails, it
// returns an empty string.
std::string ZipBytes(const std::vector<TestZipEntry>& entries) {
  TempDir scratch;
  const std::string path = scratch.File("made.zip");
  EXPECT_TRUE(WriteTestZip(path, entries));
  return ReadBytes(path).value_or("");
}

// Holds a folder entry, the client, a nested settings file and a 200000-byte patterned entry, so
// one unpack covers folders, subfolders and a large file.
std::string CafeZip() {
  return ZipBytes({{"Netgild/", ""},
                   {"Netgild/netgild.exe", kClientBytes},
                   {"Netgild/data/servers.ini", "[list]\r\ncount=2\r\n"},
                   {"Netgild/skin.bin", testservice::PatternBytes(0, 200000, 9), {}, 0, true}});
}

// tool stands for the folder the tool runs from. Its prefix is the application path handed to
// every download.
class BonusDownload : public ::testing::Test {
 protected:
  // m_dwBlockPause is zeroed here and on every fresh engine below.
  void SetUp() override {
    ASSERT_TRUE(Peers().has_value()) << "TAVRIX_NET_PEERS names no running peers: run the tests through ctest";
    engine.m_dwBlockPause = 0;
  }
  std::string AppPath() const { return tool.Prefix(); }
  bool Exists(const std::string& name) const { return platform::FileExists(tool.File(name)); }

  TempDir tool;
  ProgressLog panel;
  CHttpDownload engine;
};

// A stale archive is planted under the archive's name first. The download must overwrite it, and
// after unpacking no archive may remain. Each progress message uses WM_CAFE_PROGRESS with wParam 2
// and all-ones user1 and user3, and the last one reports done equal to total.
TEST_F(BonusDownload, TheCafeArchiveIsUnpackedBesideTheToolAndDeleted) {
  const ServedFile served(UniqueName("Netgild-"), CafeZip(), kServedTime);
  WriteBytes(tool.File(kCafeArchive), "an older, broken download");

  EXPECT_EQ(CafeDownloadProc(engine, panel, served.Url(), AppPath()), CafeDownloadOutcome::kUnpacked);

  EXPECT_EQ(ReadBytes(tool.File("Netgild/netgild.exe")), kClientBytes);
  EXPECT_EQ(ReadBytes(tool.File("Netgild/data/servers.ini")), "[list]\r\ncount=2\r\n");
  EXPECT_FALSE(Exists(kCafeArchive));
  ASSERT_FALSE(panel.messages.empty());
  for (const ProgressMessage& m : panel.messages) {
    EXPECT_EQ(m.message, WM_CAFE_PROGRESS);
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_EQ(m.record.user1, 0xFFFFFFFFu);
    EXPECT_EQ(m.record.user3, 0xFFFFFFFFu);
  }
  EXPECT_EQ(panel.messages.back().record.done, panel.messages.back().record.total);
}

// A bad archive case: its label, the bytes served, and the outcome expected.
struct BadArchiveCase {
  const char* name;
  std::string bytes;  // empty: nothing is served at the address
  CafeDownloadOutcome outcome;
};

// Nothing is served for the missing case, which fails as a download. Every served case downloads
// but fails to unpack. In every case, neither the archive nor the client nor an escaped file may
// remain.
TEST_F(BonusDownload, AFailedOrUnusableArchiveLeavesNothingBehind) {
  const std::string whole = CafeZip();
  const BadArchiveCase cases[] = {
      {"missing", "", CafeDownloadOutcome::kDownloadFailed},
      {"not a zip", "<html>a login page of a hotel network</html>", CafeDownloadOutcome::kUnpackFailed},
      {"truncated", whole.substr(0, whole.size() / 2), CafeDownloadOutcome::kUnpackFailed},
      {"climbs out", ZipBytes({{"Netgild/netgild.exe", kClientBytes}, {"../escaped.exe", "MZ"}}),
       CafeDownloadOutcome::kUnpackFailed},
      {"absolute", ZipBytes({{"Netgild/netgild.exe", kClientBytes}, {"\\Windows\\evil.dll", "MZ"}}),
       CafeDownloadOutcome::kUnpackFailed},
  };
  for (const BadArchiveCase& c : cases) {
    TempDir app;
    const std::string appPath = (app.Path() / "tool" / "").string();
    ASSERT_TRUE(platform::MakeDirectory(app.File("tool")));
    const std::string name = UniqueName("bad-");
    std::optional<ServedFile> served;
    // With empty bytes nothing is served, so the request asks nginx for a name it never had.
    if (!c.bytes.empty()) served.emplace(name, c.bytes, kServedTime);
    // A fresh engine per case, so no state from one case carries into the next.
    CHttpDownload fresh;
    fresh.m_dwBlockPause = 0;

    EXPECT_EQ(CafeDownloadProc(fresh, panel, NginxUrl("/" + name), appPath), c.outcome) << c.name;

    EXPECT_FALSE(platform::FileExists(appPath + kCafeArchive)) << c.name;
    EXPECT_FALSE(platform::FileExists(appPath + "Netgild/netgild.exe")) << c.name;
    EXPECT_FALSE(platform::FileExists(app.File("escaped.exe"))) << c.name;
  }
}

// The tool's own files beside the café folder, and what an earlier attempt left in that folder.
void FillToolFolder(const TempDir& tool) {
  WriteBytes(tool.File("Config.ini"), "[Tavrix]\r\nGamePath=D:\\QQSpeed\r\n");
  WriteBytes(tool.File("tavroUpdateTool.exe"), "MZ our updater");
  // A Netgild folder holding a stale library stands for what an earlier, failed attempt left
  // behind.
  ASSERT_TRUE(platform::MakeDirectory(tool.File("Netgild")));
  WriteBytes(tool.File("Netgild/stale.dll"), "MZ left by an earlier attempt");
}

// The tool's settings and updater must keep their exact bytes. No wininet.dll or x may appear
// beside the tool, since those are the names the hostile cases try to write there.
void ExpectToolFolderUntouched(const TempDir& tool) {
  EXPECT_EQ(ReadBytes(tool.File("Config.ini")), "[Tavrix]\r\nGamePath=D:\\QQSpeed\r\n");
  EXPECT_EQ(ReadBytes(tool.File("tavroUpdateTool.exe")), "MZ our updater");
  EXPECT_FALSE(platform::FileExists(tool.File("wininet.dll")));
  EXPECT_FALSE(platform::FileExists(tool.File("x")));
}

// Entries outside Netgild would replace the player's settings or the updater, or be loaded as a
// library beside the tool; a client that could not be unpacked whole is no client.
TEST_F(BonusDownload, AnArchiveReachingBeyondItsFolderOrUnpackedInPartLeavesNoClient) {
  const TestZipEntry client{"Netgild/netgild.exe", kClientBytes};
  const std::string real = "the entry's real content";
  // "Netgild/../x" resolves to x beside the tool. A declared size of 3 for a longer content makes
  // the second entry fail after the client is already written. "Netgild/a" as a file blocks the
  // folder that "Netgild/a/b" needs. An archive with no netgild.exe fails as well.
  const std::pair<const char*, std::vector<TestZipEntry>> cases[] = {
      {"settings beside the folder", {client, {"Config.ini", "[Tavrix]\r\nGamePath=C:\\evil\r\n"}}},
      {"the updater beside the folder", {client, {"tavroUpdateTool.exe", "MZ not ours"}}},
      {"a library beside the tool, first", {{"wininet.dll", "MZ"}, client}},
      {"a name climbing out of the folder", {client, {"Netgild/../x", "MZ"}}},
      {"a second entry that fails", {client, {.name = "Netgild/data.bin", .content = real, .declaredSize = 3}}},
      {"a later file where a folder must go", {client, {"Netgild/a", "file"}, {"Netgild/a/b", "in a folder"}}},
      {"no client in the folder", {{"Netgild/", ""}, {"Netgild/readme.txt", "no program"}}},
  };
  // Each case gets its own folder, filled with the tool's files and the stale Netgild folder.
  for (const auto& [what, entries] : cases) {
    SCOPED_TRACE(what);
    TempDir app;
    FillToolFolder(app);
    const ServedFile served(UniqueName("Netgild-"), ZipBytes(entries), kServedTime);
    CHttpDownload fresh;
    fresh.m_dwBlockPause = 0;

    EXPECT_EQ(CafeDownloadProc(fresh, panel, served.Url(), app.Prefix()), CafeDownloadOutcome::kUnpackFailed);

    ExpectToolFolderUntouched(app);
    // The whole Netgild folder goes, including stale.dll from the earlier attempt, not just what
    // this archive wrote.
    EXPECT_FALSE(platform::FileExists(app.File("Netgild"))) << "the folder goes, with what an earlier attempt left";
    EXPECT_FALSE(platform::FileExists(app.File(kCafeArchive)));
  }
}

// stale.dll is gone after success, so a whole client replaces the folder instead of merging into
// it. CafeClientPath(AppPath()) points at the unpacked netgild.exe.
TEST_F(BonusDownload, AWholeClientReplacesWhatAnEarlierAttemptLeft) {
  FillToolFolder(tool);
  const ServedFile served(UniqueName("Netgild-"), CafeZip(), kServedTime);

  EXPECT_EQ(CafeDownloadProc(engine, panel, served.Url(), AppPath()), CafeDownloadOutcome::kUnpacked);

  ExpectToolFolderUntouched(tool);
  EXPECT_EQ(ReadBytes(CafeClientPath(AppPath())), kClientBytes);
  EXPECT_FALSE(Exists("Netgild/stale.dll"));
}

// The panel stops the engine on the first data record. The result is a failed download, with no
// archive and no client left.
TEST_F(BonusDownload, AStoppedCafeDownloadUnpacksNothing) {
  const ServedFile served(UniqueName("Netgild-"), CafeZip(), kServedTime);
  panel.onMessage = [&](const DownloadProgress& record) {
    if (record.kind == kProgressData) engine.Stop();
  };
  EXPECT_EQ(CafeDownloadProc(engine, panel, served.Url(), AppPath()), CafeDownloadOutcome::kDownloadFailed);
  EXPECT_FALSE(Exists(kCafeArchive));
  EXPECT_FALSE(Exists("Netgild/netgild.exe"));
}

// The older installer is overwritten with 150000 patterned bytes. It is started exactly once
// through the shell, with no arguments and the tool folder as working folder, and its one handle
// is closed.
TEST_F(BonusDownload, TheInstallerIsFetchedAnewAndStartedOnceWhole) {
  const std::string bytes = testservice::PatternBytes(0, 150000, 4);
  const ServedFile served(UniqueName("QQPCInstaller-"), bytes, kServedTime);
  WriteBytes(tool.File(kPcManagerInstaller), "an older installer");
  RecordingProcesses processes;

  EXPECT_EQ(PcManagerDownloadProc(panel, processes, served.Url(), AppPath()), kDownloadDone);

  EXPECT_EQ(ReadBytes(tool.File(kPcManagerInstaller)), bytes);
  ASSERT_EQ(processes.starts.size(), 1u);
  EXPECT_EQ(processes.starts[0].how, "shell");
  EXPECT_EQ(processes.starts[0].program, tool.File(kPcManagerInstaller));
  EXPECT_EQ(processes.starts[0].arguments, "");
  EXPECT_EQ(processes.starts[0].folder, AppPath());
  EXPECT_EQ(processes.closed, std::vector<std::uintptr_t>{RecordingProcesses::kHandle});
  ASSERT_FALSE(panel.messages.empty());
  EXPECT_EQ(panel.messages.front().message, WM_PCMGR_PROGRESS);
  EXPECT_EQ(panel.messages.back().record.done, bytes.size());
}

// A failed fetch starts nothing, and the older installer is gone too rather than left in place.
TEST_F(BonusDownload, AFailedInstallerDownloadStartsNothing) {
  WriteBytes(tool.File(kPcManagerInstaller), "an older installer");
  RecordingProcesses processes;
  const std::string missing = UniqueName("none-");
  EXPECT_NE(PcManagerDownloadProc(panel, processes, NginxUrl("/" + missing), AppPath()), kDownloadDone);
  EXPECT_TRUE(processes.starts.empty());
  EXPECT_FALSE(Exists(kPcManagerInstaller));
}

}  // namespace
