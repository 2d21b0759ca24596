#pragma once
// A tool's folder with build 10011 installed, the 10012 release for it, and a scripted host of the
// update job: what the tests of the update and of its recovery share.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "companions/updater/update_job.h"
#include "platform/folders.h"
#include "tests/pe_builder.h"
#include "tests/temp_dir.h"
#include "tests/test_signing.h"
#include "tests/zip_builder.h"

using Snapshot = std::map<std::string, std::string>;

inline const std::string kSep(1, platform::kPathSeparator);
inline const std::string kReleaseUrl = "http://www.tavrix.example/Tavrix-10012.zip";
inline const std::string kReleaseName = "Tavrix-10012.zip";

inline std::string Tool(std::uint16_t build, const std::string& mark) {
  return TestPe(TestPeOptions{FileVersion{1, 2, 0, build}}).Bytes() + mark;
}

inline TestZipEntries Release(std::uint16_t build) {
  return {{"Tavrix.exe", Tool(build, "new tool")},
          {"tvocomm.dll", "new library"},
          {"Config.ini", "[GeneralCfg]\r\nAutoPrepare=0\r\n"},
          {"Extra.ini", "[New]\r\n"},
          {"tavroUpdateTool.exe", "updater of the release"},
          {"data/tavro.DAT", "new data"}};
}

// Build 10011 with the player's settings and a picture of the player's.
inline void InstallOldTool(const TempDir& dir) {
  WriteBytes(dir.File("Tavrix.exe"), Tool(10011, "old tool"));
  WriteBytes(dir.File("tvocomm.dll"), "old library");
  WriteBytes(dir.File("Config.ini"), "[GeneralCfg]\r\nAutoPrepare=1\r\nGamePath=C:\\QQSpeed\r\n");
  WriteBytes(dir.File("tavroUpdateTool.exe"), "running updater");
  platform::MakeFolders(dir.File("shots"));
  WriteBytes(dir.File("shots" + kSep + "1.bmp"), "the player's picture");
}

// Every file under the folder but the downloaded archive.
inline Snapshot FilesOf(const TempDir& dir) {
  Snapshot files;
  for (const std::string& name : platform::ListFilesUnder(dir.Prefix()).value_or(std::vector<std::string>{})) {
    if (name != kReleaseArchive) files[name] = ReadBytes(dir.File(name)).value_or("");
  }
  return files;
}

inline std::string ZipOf(const TestZipEntries& entries) {
  const TempDir dir;
  const std::string path = dir.File("release.zip");
  EXPECT_TRUE(WriteTestZip(path, entries));
  return ReadBytes(path).value_or("");
}

// The signature the key makes over the archive with the comment: by default the publisher's, with
// the build's test key, for the release's name and build 10012.
inline std::string SignatureOf(const std::string& archive,
                               const std::string& comment = SignedComment(10012, kReleaseName),
                               const std::string& key = BuildTestKeyPair().secretKey) {
  const TempDir dir;
  const std::string path = dir.File("signed.zip");
  WriteBytes(path, archive);
  EXPECT_TRUE(SignFile(key, path, path + ".sig", comment));
  return ReadBytes(path + ".sig").value_or("");
}

class ScriptedHost : public UpdateHost {
 public:
  explicit ScriptedHost(std::string program) : program_(std::move(program)) {}
  void Stage(UpdateStage stage) override { stages.push_back(stage); }
  // The release's signature beside it (none: the server has none), then the release.
  int Download(const std::string& url, const std::string& path) override {
    urls.push_back(url);
    if (url == kReleaseUrl + ".sig") {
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
  // The program's bytes at its start; it publishes its window as `windowShows` says in turn, else does.
  bool StartTool(const std::string& program) override {
    EXPECT_EQ(program, program_);
    started.push_back(ReadBytes(program).value_or(""));
    const bool shows = windowShows.empty() || windowShows.front();
    if (!windowShows.empty()) windowShows.erase(windowShows.begin());
    return shows;
  }
  void RecordInstalledVersion(const std::string& toolFolder, const std::string& version) override {
    EXPECT_EQ(toolFolder + kToolProgram, program_);
    versions.push_back(version);
  }

  // Serves the archive with the signature that the comment and the key make.
  void Serve(const std::string& served, const std::string& comment = SignedComment(10012, kReleaseName),
             const std::string& key = BuildTestKeyPair().secretKey) {
    archive = served;
    signature = SignatureOf(served, comment, key);
  }

  std::string archive;
  std::optional<std::string> signature;
  int downloadResult = 0;
  bool toolEnds = true;
  std::vector<bool> windowShows;
  std::vector<UpdateStage> stages;
  std::vector<std::string> urls;
  int endRequests = 0;
  std::vector<std::string> started;
  std::vector<std::string> versions;

 private:
  std::string program_;
};

inline UpdateOutcome RunUpdateIn(const TempDir& dir, ScriptedHost& host, SwapFiles& files = SystemSwapFiles(),
                                 const std::string& sha256 = "", const std::string& version = "10012") {
  return RunUpdate(UpdateOrder{version, kReleaseUrl, dir.Prefix(), sha256}, host, files);
}
