// The data file as the publisher's command writes it and the tool reads it, in both builds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/data_file.h"
#include "tests/data_file_cases.h"
#include "tests/temp_dir.h"
#include "tools/datfile/data_file_writer.h"
#include "tools/datfile/datfile_command.h"

namespace {

using namespace data_file_cases;

// Runs the shared read cases on the publisher's own enciphering, which adds a zero byte before
// padding.
TEST(DataFileRead, FileWrittenByThePublishersCommand) { ExpectCases(datfile::EncipherAddress); }

TEST(DataFileRead, OnlyTheFirst259CharactersOfAValueAreSeen) {
  // The 200-byte address plus its zero byte fill 208 bytes, or 416 digits. Cutting to 300 leaves
  // more digits than the reader takes.
  const std::string value = datfile::EncipherAddress(kLongAddress, kDataFileKey).substr(0, 300);
  TempDir dir;
  const std::string read = ReadWord1(dir, KeyFile(value));
  TempDir cut;
  // The value cut at 259 digits reads the same as the full value, which shows that nothing past
  // digit 259 is used.
  EXPECT_EQ(read, ReadWord1(cut, KeyFile(value.substr(0, 259))));
  // 259 digits give 129 bytes: 16 whole blocks of the address, then one block missing 7 bytes.
  EXPECT_EQ(read.substr(0, 128), kLongAddress.substr(0, 128));
  // The 17th block is short by 7 bytes, so it deciphers to other bytes and the whole address never
  // comes back.
  EXPECT_NE(read, kLongAddress);
  // 129 bytes padded to 17 blocks give at most 136 bytes.
  EXPECT_LE(read.size(), 136u);
}

TEST(DataFileRead, AWrongKeyGivesOtherBytesAndNoFailure) {
  const std::string hex = datfile::EncipherAddress(kAddress, kDataFileKey);
  TempDir dir;
  // With a wrong key the reader neither fails nor falls back to kDefault; it returns whatever that
  // key deciphers.
  const std::string read = ReadWord1(dir, KeyFile(hex), "SAILBOAT_PINECONF");
  EXPECT_NE(read, kAddress);
  EXPECT_NE(read, kDefault);
  // Each byte takes two digits, and the text may end early at a deciphered zero byte.
  EXPECT_LE(read.size(), hex.size() / 2);
}

TEST(DataFileWriter, UpperCaseHexOfTheAddressAndItsZeroByteInWholeBlocks) {
  const struct {
    std::string address;
    std::size_t digits;
  } cases[] = {{"a", 16}, {"1234567", 16}, {"12345678", 32}, {kAddress, 2 * 56}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    const std::string hex = datfile::EncipherAddress(c.address, kDataFileKey);
    EXPECT_EQ(hex.size(), c.digits);
    EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  }
}

TEST(DataFileWriter, WrittenFileHoldsOneSectionAndReadsBack) {
  TempDir dir;
  const std::string path = dir.File(kDataFileName);
  // A stale section written first checks that WriteDataFile replaces the whole file rather than
  // adding to it.
  WriteBytes(path, "[old]\r\nstale=1\r\n");
  ASSERT_TRUE(datfile::WriteDataFile(path, {{"word1", kAddress}, {"word2", kGbkAddress}}));
  // The file holds only the [key] section, entries in the order given, with CRLF line ends and the
  // same hex that EncipherAddress produces.
  EXPECT_EQ(ReadBytes(path), "[key]\r\nword1=" + datfile::EncipherAddress(kAddress, kDataFileKey) +
                                 "\r\nword2=" + datfile::EncipherAddress(kGbkAddress, kDataFileKey) + "\r\n");
  EXPECT_EQ(GetEncryptedProfileString("key", "word1", kDefault, kDataFileKey, path), kAddress);
  EXPECT_EQ(GetEncryptedProfileString("key", "word2", kDefault, kDataFileKey, path), kGbkAddress);
}

// The command's exit code, what it printed and what it complained.
struct CommandRun {
  int code;
  std::string out;
  std::string err;
};

CommandRun RunCommand(const std::vector<std::string>& args) {
  // The fields start value-initialised, and RunDatfile writes its printed and complained text into
  // run.out and run.err.
  CommandRun run{};
  run.code = datfile::RunDatfile(args, run.out, run.err);
  return run;
}

TEST(DatfileCommand, WritesBothEntriesAndReadsThemBack) {
  TempDir dir;
  const std::string path = dir.File(kDataFileName);
  const std::string longest(datfile::kMaxAddressLength, 'x');
  // The entries are given word2 first. The longest address the command accepts is expected to read
  // back whole.
  const CommandRun written = RunCommand({"write", path, "word2=" + longest, "word1=" + kAddress});
  ASSERT_EQ(written.code, datfile::kDone) << written.err;
  EXPECT_EQ(GetEncryptedProfileString("key", "word1", kDefault, kDataFileKey, path), kAddress);
  EXPECT_EQ(GetEncryptedProfileString("key", "word2", kDefault, kDataFileKey, path), longest);

  const CommandRun readBack = RunCommand({"read", path});
  EXPECT_EQ(readBack.code, datfile::kDone);
  // read prints word1 before word2, whatever order the write was given, with LF line ends.
  EXPECT_EQ(readBack.out, "word1=" + kAddress + "\nword2=" + longest + "\n");
  EXPECT_EQ(readBack.err, "");
}

TEST(DatfileCommand, UsageErrorsWriteNothing) {
  const struct {
    const char* name;
    // Each case must fail with kUsage, print the usage text to err only, and create no file at
    // all.
    std::vector<std::string> args;  // "FILE" stands for the data file's path
  } cases[] = {
      {"no command", {}},
      {"unknown command", {"show", "FILE"}},
      {"write without entries", {"write", "FILE"}},
      {"write with one entry", {"write", "FILE", "word1=http://a.example/"}},
      {"write with a third argument", {"write", "FILE", "word1=a", "word2=b", "word3=c"}},
      {"entry without equals sign", {"write", "FILE", "word1", "word2=b"}},
      {"unknown entry", {"write", "FILE", "word1=a", "word3=b"}},
      {"entry given twice", {"write", "FILE", "word1=a", "word1=b"}},
      {"empty address", {"write", "FILE", "word1=", "word2=b"}},
      {"address too long to be read whole", {"write", "FILE", "word1=a", "word2=" + std::string(128, 'x')}},
      {"address with a line break", {"write", "FILE", "word1=a\nb", "word2=b"}},
      {"read without a file", {"read"}},
      {"read with an extra argument", {"read", "FILE", "word1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File(kDataFileName);
    std::vector<std::string> args = c.args;
    // Puts the temporary file's path in place of each "FILE" argument.
    for (std::string& arg : args) arg = arg == "FILE" ? path : arg;
    const CommandRun run = RunCommand(args);
    EXPECT_EQ(run.code, datfile::kUsage);
    EXPECT_NE(run.err.find("usage: datfile write <file>"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
    // ReadBytes gives no value for a file that does not exist, so this checks that nothing was
    // written.
    EXPECT_FALSE(ReadBytes(path).has_value());
  }
}

TEST(DatfileCommand, ReadComplainsOfAMissingFileOrEntry) {
  TempDir dir;
  const std::string path = dir.File(kDataFileName);
  const CommandRun missingFile = RunCommand({"read", path});
  EXPECT_EQ(missingFile.code, datfile::kReadFailed);
  EXPECT_NE(missingFile.err.find("cannot read"), std::string::npos);

  // A file whose word1 entry is present but empty.
  WriteBytes(path, "[key]\r\nword2=" + datfile::EncipherAddress(kAddress, kDataFileKey) + "\r\nword1=\r\n");
  const CommandRun missingEntry = RunCommand({"read", path});
  EXPECT_EQ(missingEntry.code, datfile::kReadFailed);
  // The entry that can be read is still printed, yet the run fails and names word1 in its
  // complaint.
  EXPECT_EQ(missingEntry.out, "word2=" + kAddress + "\n");
  EXPECT_NE(missingEntry.err.find("word1 is missing or empty"), std::string::npos);
}

TEST(DatfileCommand, WriteIntoAMissingFolderFails) {
  TempDir dir;
  // The parent folder does not exist; the command is expected to fail rather than create it.
  const CommandRun run = RunCommand({"write", dir.File("no-folder") + "/tavro.DAT", "word1=a", "word2=b"});
  EXPECT_EQ(run.code, datfile::kWriteFailed);
  EXPECT_NE(run.err.find("cannot write"), std::string::npos);
}

}  // namespace
