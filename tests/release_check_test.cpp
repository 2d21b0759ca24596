// The updater's check of a downloaded release: a whole archive with the announced build (and
// digest, when one is announced) passes; damaged, cut-off or foreign archives, a missing tool, a
// tool too large to be one, a wrong build and a wrong digest are each named. The installed tool's
// build comes from its program, else from ver.ini.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "codec/sha256.h"
#include "companions/updater/release_check.h"
#include "tests/pe_builder.h"
#include "tests/temp_dir.h"
#include "tests/zip_builder.h"

namespace {

// Reads the whole file in binary mode, so the bytes come back unchanged for hashing.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A release with the tool of that build, its companion library and settings template.
TestZipEntries ReleaseEntries(std::uint16_t build, const std::string& toolName = "Tavrix.exe") {
  // The tool is a program with version 1.2.0.build followed by 50000 filler bytes, so it makes up
  // most of the archive.
  return {{toolName, TestPe(TestPeOptions{FileVersion{1, 2, 0, build}}).Bytes() + std::string(50000, 'x')},
          {"tvocomm.dll", std::string(3000, 'd')},
          {"data/tavro.DAT", "0123456789ABCDEF"}};
}

class ReleaseCheckTest : public testing::Test {
 protected:
  // Each call writes a newly numbered file, so the archives within one test never overwrite each
  // other; a failed write is reported but the test goes on.
  std::string Archive(const TestZipEntries& entries) {
    const std::string path = dir_.File("release-" + std::to_string(++count_) + ".zip");
    EXPECT_TRUE(WriteTestZip(path, entries));
    return path;
  }
  TempDir dir_;
  int count_ = 0;
};

TEST_F(ReleaseCheckTest, AWholeReleaseOfTheAnnouncedBuildPasses) {
  const std::string path = Archive(ReleaseEntries(10012));
  // The digest is taken over the archive file's own bytes.
  const std::string digest = Sha256Hex(ReadFile(path));
  EXPECT_EQ(CheckRelease(path, 10012, ""), ReleaseProblem::kNone);
  EXPECT_EQ(CheckRelease(path, 10012, digest), ReleaseProblem::kNone);
  std::string upper = digest;
  // Only a to f change, which turns lowercase hex digits into uppercase.
  for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
  EXPECT_EQ(CheckRelease(path, 10012, upper), ReleaseProblem::kNone) << "digits in either case";
  // A tool name in another letter case is still found.
  EXPECT_EQ(CheckRelease(Archive(ReleaseEntries(10012, "TAVRIX.EXE")), 10012, ""), ReleaseProblem::kNone);
}

TEST_F(ReleaseCheckTest, EachProblemIsNamed) {
  const std::string good = Archive(ReleaseEntries(10012));
  const std::string bytes = ReadFile(good);
  std::string flipped = bytes;
  flipped[bytes.size() / 3] = static_cast<char>(flipped[bytes.size() / 3] ^ 0x5A);  // inside the tool's deflated data
  const std::string flippedPath = dir_.File("flipped.zip");
  WriteFile(flippedPath, flipped);
  const std::string cutPath = dir_.File("cut.zip");
  // Keeping only the first half drops the end of the archive.
  WriteFile(cutPath, bytes.substr(0, bytes.size() / 2));
  const std::string htmlPath = dir_.File("error.zip");
  // Error-page text saved under a .zip name.
  WriteFile(htmlPath, "<html><body>404 Not Found</body></html>");
  struct Case {
    const char* name;
    std::string path;
    unsigned build;
    std::string digest;
    ReleaseProblem problem;
  };
  // Only a tool at the archive's top level counts, and one whose bytes carry no version counts as
  // no tool. A digest one digit short is wrong, not ignored.
  const Case cases[] = {
      {"a flipped byte", flippedPath, 10012, "", ReleaseProblem::kDamaged},
      {"cut off", cutPath, 10012, "", ReleaseProblem::kDamaged},
      {"an error page", htmlPath, 10012, "", ReleaseProblem::kDamaged},
      {"no such file", dir_.File("missing.zip"), 10012, "", ReleaseProblem::kDamaged},
      {"no tool", Archive({{"readme.txt", "hello"}}), 10012, "", ReleaseProblem::kNoTool},
      {"the tool in a folder", Archive({{"x/Tavrix.exe", TestPe().Bytes()}}), 10011, "", ReleaseProblem::kNoTool},
      {"a tool without a version", Archive({{"Tavrix.exe", std::string(5000, 'M')}}), 10012, "",
       ReleaseProblem::kNoTool},
      {"another build", good, 10013, "", ReleaseProblem::kWrongBuild},
      {"another digest", good, 10012, std::string(64, '0'), ReleaseProblem::kWrongDigest},
      {"a digest cut short", good, 10012, Sha256Hex(bytes).substr(0, 63), ReleaseProblem::kWrongDigest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckRelease(c.path, c.build, c.digest), c.problem);
  }
}

// A "tool" past 64 MiB is not read into memory whole: the archive is refused.
TEST_F(ReleaseCheckTest, AHugeToolIsRefused) {
  const std::string tool = TestPe(TestPeOptions{FileVersion{1, 2, 0, 10012}}).Bytes();
  // The entry is one byte over 64 MiB: the program, then zeros up to 67108865 bytes.
  TestZipEntry huge{"Tavrix.exe", tool + std::string((64u << 20) + 1 - tool.size(), '\0')};
  // Stored without compression, the archive holds all of those bytes.
  huge.stored = true;
  const std::string path = dir_.File("huge.zip");
  ASSERT_TRUE(WriteTestZip(path, std::vector<TestZipEntry>{huge}));
  // Its build matches, but the size alone makes it damaged.
  EXPECT_EQ(CheckRelease(path, 10012, ""), ReleaseProblem::kDamaged);
}

TEST_F(ReleaseCheckTest, TheInstalledBuildIsTheProgramsElseVerIni) {
  struct Case {
    const char* what;
    std::optional<std::string> program;
    std::optional<std::string> verIni;
    std::optional<unsigned> build;
  };
  const std::string program = TestPe(TestPeOptions{FileVersion{1, 2, 0, 10011}}).Bytes();
  const Case cases[] = {
      {"the program's version", program, "[u]\r\nv=10020\r\n", 10011u},
      {"a program without a version", std::string(5000, 'M'), "[u]\r\nv=10011\r\n", 10011u},
      {"no program", std::nullopt, "[u]\r\nv=10011\r\n", 10011u},
      {"neither", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh folder for each case, so no file carries over into the next case.
    TempDir folder;
    if (c.program) WriteFile(folder.File("Tavrix.exe"), *c.program);
    if (c.verIni) WriteFile(folder.File("ver.ini"), *c.verIni);
    EXPECT_EQ(InstalledToolBuild(folder.Prefix()), c.build);
  }
}

}  // namespace
