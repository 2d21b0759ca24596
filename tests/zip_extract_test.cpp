// Unpacking a zip archive into a folder: folders, contents, times and writable files; hostile entry
// names, entries outside a required top folder, zip bombs and entries whose headers lie about their
// sizes write nothing; a damaged archive leaves nothing of it behind.
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "archive/zip_extract.h"
#include "platform/files.h"
#include "tests/temp_dir.h"
#include "tests/zip_builder.h"

namespace {

namespace fs = std::filesystem;

// The bomb cases go exactly one byte past 1 GiB, either in a single entry (kGiB + 1) or in two
// halves (kGiB / 2 and kGiB / 2 + 1).
constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
// External attributes: the low byte holds the DOS read-only bit 0x01, and the high 16 bits the
// Unix mode 0100444, a regular file readable by all and writable by none.
constexpr unsigned long kReadOnlyEntry = 0x01 | (0100444ul << 16);  // DOS read-only, Unix r--r--r--

// Every file and folder under `root`, as relative paths with '/'.
std::set<std::string> Listing(const fs::path& root) {
  std::set<std::string> names;
  // The listing includes folders, so a stray empty folder left behind by an extraction makes the
  // comparison fail.
  for (const auto& item : fs::recursive_directory_iterator(root)) {
    // generic_string gives '/' on every platform, so the expected sets can be written one way.
    names.insert(item.path().lexically_relative(root).generic_string());
  }
  return names;
}

bool Writable(const std::string& path) {
  // Only the owner's write bit is tested.
  return (fs::status(path).permissions() & fs::perms::owner_write) != fs::perms::none;
}

void MakeReadOnly(const std::string& path) {
  // All three write bits are removed. The assertion makes a test that needs a read-only file fail
  // here instead of passing without one.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  ASSERT_FALSE(Writable(path));
}

// Year, month, day, hour, minute and second.
std::vector<int> Fields(const tm_zip& time) {
  // tm_zip keeps the full year and a month counted from 0, and this puts the year first.
  return {static_cast<int>(time.tm_year), static_cast<int>(time.tm_mon), static_cast<int>(time.tm_mday),
          static_cast<int>(time.tm_hour), static_cast<int>(time.tm_min), static_cast<int>(time.tm_sec)};
}

// The file's modification time in local time, as Fields gives an entry's time.
std::vector<int> LocalModifiedTime(const std::string& path) {
  std::int64_t seconds = 0;
  EXPECT_TRUE(platform::FileModifiedTime(path, seconds));
  const std::time_t time = static_cast<std::time_t>(seconds);
  // localtime returns shared static storage, so the result is copied at once. Zip entry times
  // carry no zone, so the comparison is made in local time.
  const std::tm local = *std::localtime(&time);
  // tm_year counts from 1900 and is brought to the full year as tm_zip keeps it; the month stays
  // counted from 0 on both sides.
  return {local.tm_year + 1900, local.tm_mon, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

// A scratch folder holding the archive and the target folder it is unpacked into.
class ZipExtract : public testing::Test {
 protected:
  // root_ is declared before target_, so the temp folder exists when target_ is built. Each test
  // starts with an empty, existing target.
  ZipExtract() { fs::create_directory(target_); }

  // The archive sits beside the target, inside root_, so listing root_ shows any file that escaped
  // the target.
  std::string Archive() const { return root_.File("update.zip"); }
  std::string Target() const { return target_.string(); }
  std::string InTarget(const std::string& name) const { return (target_ / name).string(); }

  // The target before a refused archive: an older file where one of its entries would go.
  void FillTarget() {
    // The target is rebuilt on every call, so each case of a loop starts from the same old
    // contents.
    fs::remove_all(target_);
    fs::create_directories(target_ / "data");
    WriteBytes(InTarget("data/liar.bin"), "old");
  }
  void ExpectTargetUntouched() const {
    // Set equality also proves that no entry the archive wrote before the refusal, such as
    // first.txt or new/, is left.
    EXPECT_EQ(Listing(target_), (std::set<std::string>{"data", "data/liar.bin"}));
    // Sized first: a bomb that got through must not be read back whole.
    ASSERT_EQ(fs::file_size(InTarget("data/liar.bin")), 3u);
    EXPECT_EQ(ReadBytes(InTarget("data/liar.bin")), "old");
  }

  const TempDir root_;
  const fs::path target_ = root_.Path() / "target";
};

TEST_F(ZipExtract, EntriesLandInTheirFoldersWithTheirTimesAndWritable) {
  // tm_zip is second, minute, hour, day, month, year: 23:59:58 on day 4 of month 6 counted from 0,
  // 1999.
  const tm_zip older = {58, 59, 23, 4, 6, 1999};
  // The entries mix both separators, an empty file, a bare folder entry, a stored entry and a
  // read-only entry.
  std::vector<TestZipEntry> entries = {
      {"Tavrix.exe", std::string(70000, 'T') + "end"},
      {"data/tavro.DAT", "ABCDEF0123456789"},
      {"data/deep/empty.txt", ""},
      {"data\\settings.ini", "[Tavrix]\r\n", older, kReadOnlyEntry},
      {"skins/blue/", ""},
      {.name = "skins\\red\\face.png", .content = "PNG", .time = older, .stored = true},
  };
  ASSERT_TRUE(WriteTestZip(Archive(), entries));

  ASSERT_TRUE(ExtractZipToDir(Archive(), Target()));

  // Backslash names become nested folders, and skins/red appears though no entry names it alone.
  EXPECT_EQ(Listing(target_),
            (std::set<std::string>{"Tavrix.exe", "data", "data/tavro.DAT", "data/deep", "data/deep/empty.txt",
                                   "data/settings.ini", "skins", "skins/blue", "skins/red", "skins/red/face.png"}));
  for (const TestZipEntry& entry : entries) {
    // Folder entries are skipped. Backslashes are mapped to '/' so the path matches the unpacked
    // file.
    if (entry.name.back() == '/') continue;
    std::string name = entry.name;
    for (char& c : name) c = c == '\\' ? '/' : c;
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadBytes(InTarget(name)), entry.content);
    // Even the entry marked read-only must come out writable.
    EXPECT_TRUE(Writable(InTarget(name)));
    EXPECT_EQ(LocalModifiedTime(InTarget(name)), Fields(entry.time));
  }
}

TEST_F(ZipExtract, AReadOnlyFileInTheWayIsReplaced) {
  fs::create_directory(target_ / "data");
  WriteBytes(InTarget("data/tavro.DAT"), "old");
  MakeReadOnly(InTarget("data/tavro.DAT"));
  ASSERT_TRUE(WriteTestZip(Archive(), TestZipEntries{{"data/tavro.DAT", "new"}}));

  // target_ / "" adds a trailing separator, so the folder is also tried in that form.
  ASSERT_TRUE(ExtractZipToDir(Archive(), (target_ / "").string()));

  EXPECT_EQ(ReadBytes(InTarget("data/tavro.DAT")), "new");
  EXPECT_TRUE(Writable(InTarget("data/tavro.DAT")));
  // Nothing else, such as a temporary file, may be left beside the replaced file.
  EXPECT_EQ(Listing(target_), (std::set<std::string>{"data", "data/tavro.DAT"}));
}

TEST_F(ZipExtract, ChineseNamesOfArchiveFolderAndEntriesAreTakenInTheSystemCodePage) {
  // Narrow paths go through the system's own calls only: a library's path type may read them otherwise.
  const std::string archive = root_.File("更新包.zip");
  const std::string folder = root_.File("更新");
  ASSERT_TRUE(platform::MakeDirectory(folder));
  ASSERT_TRUE(WriteTestZip(archive, TestZipEntries{{"资料/文件.txt", "12345"}}));

  ASSERT_TRUE(ExtractZipToDir(archive, folder));

  std::uint64_t size = 0;
  EXPECT_TRUE(platform::IsDirectory(folder + "/资料"));
  EXPECT_TRUE(platform::FileSize(folder + "/资料/文件.txt", size));
  EXPECT_EQ(size, 5u);
}

TEST_F(ZipExtract, AHostileEntryNameFailsTheWholeArchiveBeforeAnythingIsWritten) {
  // Each hostile name comes last, after two good entries, so nothing being written shows that
  // names are checked before extraction starts.
  for (const std::string hostile : {"../x", "a/../../x", "..\\x", "a\\..\\..\\x", "/abs", "\\abs", "C:/x", "C:x"}) {
    SCOPED_TRACE(hostile);
    ASSERT_TRUE(WriteTestZip(Archive(), TestZipEntries{{"good.txt", "good"}, {"a/b.txt", "b"}, {hostile, "evil"}}));

    EXPECT_FALSE(ExtractZipToDir(Archive(), Target()));

    // "../x" and "a/../../x" would land directly in root_, so the root is listed rather than only
    // the target.
    EXPECT_EQ(Listing(root_.Path()), (std::set<std::string>{"update.zip", "target"}));
  }
}

TEST_F(ZipExtract, ADamagedArchiveLeavesNoPartialFileUnderAnEntryName) {
  const std::string second = "second entry, stored as it is";
  ASSERT_TRUE(WriteTestZip(Archive(),
                           std::vector<TestZipEntry>{{"first.txt", "first"},
                                                     {.name = "data/second.txt", .content = second, .stored = true}}));
  const std::string whole = *ReadBytes(Archive());
  std::string badChecksum = whole;
  // The second entry is stored, so its content appears as is in the archive; flipping bit 0x20 of
  // its fourth byte keeps the size but breaks its checksum.
  badChecksum[whole.find(second) + 3] ^= 0x20;

  const std::pair<const char*, std::string> cases[] = {
      {"bad checksum", badChecksum},
      {"cut in half", whole.substr(0, whole.size() / 2)},
      {"cut within an entry", whole.substr(0, whole.find(second) + 5)},
      {"not a zip", std::string(200, 'Z')},
  };
  for (const auto& [what, bytes] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(target_);
    fs::create_directories(target_ / "data");
    // An older file waits under the second entry's name, so a partial write over it would show.
    WriteBytes(InTarget("data/second.txt"), "old");
    WriteBytes(Archive(), bytes);

    EXPECT_FALSE(ExtractZipToDir(Archive(), Target()));

    EXPECT_EQ(ReadBytes(InTarget("data/second.txt")), "old");
    // In the checksum case first.txt unpacks correctly before the failure, so its absence shows
    // that what was already written is removed.
    EXPECT_EQ(Listing(target_), (std::set<std::string>{"data", "data/second.txt"})) << "the first entry is gone too";
  }
}

TEST_F(ZipExtract, ALargeEntryStreamsWholeAndALaterEntryOfTheSameNameWins) {
  // The extra 5 bytes leave a last chunk that is not a whole MiB.
  const std::uint64_t size = 3 * kMiB + 5;
  ASSERT_TRUE(WriteTestZip(Archive(),
                           std::vector<TestZipEntry>{
                               {.name = "zeros.bin", .zeros = size}, {"twice.txt", "first"}, {"twice.txt", "second"}}));

  ASSERT_TRUE(ExtractZipToDir(Archive(), Target()));

  EXPECT_EQ(ReadBytes(InTarget("zeros.bin")), std::string(size, '\0'));
  // Duplicate names are allowed; the later entry's content is what remains.
  EXPECT_EQ(ReadBytes(InTarget("twice.txt")), "second");
  EXPECT_EQ(Listing(target_), (std::set<std::string>{"zeros.bin", "twice.txt"}));
}

// Zip bombs whose headers tell the truth: refused from the central directory, before a byte is inflated.
TEST_F(ZipExtract, AZipBombIsRefusedBeforeAnythingIsWritten) {
  std::vector<TestZipEntry> tooMany;
  // i runs from 0 to 10000 inclusive, so there are 10001 empty stored entries.
  for (int i = 0; i <= 10000; ++i) tooMany.push_back({.name = std::to_string(i) + ".txt", .stored = true});
  const std::pair<const char*, std::vector<TestZipEntry>> cases[] = {
      {"one entry past 1 GiB", {{"first.txt", "first"}, {.name = "data/liar.bin", .zeros = kGiB + 1}}},
      {"entries that together pass 1 GiB",
       {{.name = "a.bin", .zeros = kGiB / 2},
        {"first.txt", "first"},
        {.name = "data/liar.bin", .zeros = kGiB / 2 + 1}}},
      {"10001 entries", tooMany},
  };
  for (const auto& [what, entries] : cases) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(WriteTestZip(Archive(), entries));
    // The archive stays small, so the refusal comes from the declared sizes or the entry count,
    // not from the size of the file.
    EXPECT_LT(fs::file_size(Archive()), 2 * kMiB) << "a small archive";
    FillTarget();

    EXPECT_FALSE(ExtractZipToDir(Archive(), Target()));

    ExpectTargetUntouched();
  }
}

// Entries whose headers lie about their sizes, among them a bomb that claims 1 KiB: the lie shows
// while the entry inflates, and what the archive wrote before it is removed again.
TEST_F(ZipExtract, AnEntryThatInflatesToAnotherSizeThanItsHeaderSaysIsRefusedWithAllBeforeIt) {
  const std::string real = "the entry's real content, 40 bytes long";
  const std::pair<const char*, TestZipEntry> cases[] = {
      {"deflated, a byte less declared", {.name = "data/liar.bin", .content = real, .declaredSize = real.size() - 1}},
      {"deflated, a byte more declared", {.name = "data/liar.bin", .content = real, .declaredSize = real.size() + 1}},
      {"stored, a byte less declared",
       {.name = "data/liar.bin", .content = real, .stored = true, .declaredSize = real.size() - 1}},
      {"stored, a byte more declared",
       {.name = "data/liar.bin", .content = real, .stored = true, .declaredSize = real.size() + 1}},
      {"past 1 GiB, 1 KiB declared", {.name = "data/liar.bin", .zeros = kGiB + 1, .declaredSize = 1024}},
  };
  for (const auto& [what, liar] : cases) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(WriteTestZip(
        Archive(),
        std::vector<TestZipEntry>{{"first.txt", "first"}, {"new/second.txt", "second"}, liar, {"last.txt", "last"}}));
    FillTarget();

    EXPECT_FALSE(ExtractZipToDir(Archive(), Target()));

    ExpectTargetUntouched();
  }
}

TEST_F(ZipExtract, TheCallersLimitsHoldToTheByteAndTheEntry) {
  // At the limits: 4 + 0 + 6 = 10 bytes in three entries, the folder entry counting as one. One
  // more content byte makes 11, and one more empty entry makes 4.
  const ZipLimits limits{.totalBytes = 10, .entries = 3};
  const std::vector<TestZipEntry> atTheLimits = {{"a.txt", "1234"}, {"b/", ""}, {"b/c.txt", "567890"}};
  std::vector<TestZipEntry> aByteMore = atTheLimits;
  aByteMore[2].content += "X";
  std::vector<TestZipEntry> anEntryMore = atTheLimits;
  anEntryMore.push_back({"d.txt", ""});
  const std::tuple<const char*, std::vector<TestZipEntry>, bool> cases[] = {
      {"at the limits", atTheLimits, true},
      {"a byte more", aByteMore, false},
      {"an entry more", anEntryMore, false},
  };
  for (const auto& [what, entries, unpacks] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(target_);
    fs::create_directory(target_);
    ASSERT_TRUE(WriteTestZip(Archive(), entries));

    EXPECT_EQ(ExtractZipToDir(Archive(), Target(), limits), unpacks);

    // A success leaves a.txt, b and b/c.txt; a refusal leaves nothing.
    EXPECT_EQ(Listing(target_).size(), unpacks ? 3u : 0u);
  }
}

TEST_F(ZipExtract, ATopFolderRefusesTheWholeArchiveWhenAnyEntryLiesOutsideIt) {
  const ZipLimits limits{.topFolder = "Netgild"};
  // The folder must be the exact first part of every name, case and length included, with either
  // separator; a file named like the folder does not count.
  const std::tuple<const char*, std::vector<TestZipEntry>, bool> cases[] = {
      {"all inside", {{"Netgild/", ""}, {"Netgild/netgild.exe", "MZ"}, {"Netgild\\data\\a.ini", "a"}}, true},
      {"without the folder's own entry", {{"Netgild/netgild.exe", "MZ"}}, true},
      {"a file beside it", {{"Netgild/netgild.exe", "MZ"}, {"Config.ini", "[Tavrix]"}}, false},
      {"a file before it", {{"wininet.dll", "MZ"}, {"Netgild/netgild.exe", "MZ"}}, false},
      {"another folder", {{"Netgild/netgild.exe", "MZ"}, {"Other/x.dll", "MZ"}}, false},
      {"a file of the folder's name", {{"Netgild", "MZ"}}, false},
      {"the name in another case", {{"NETGILD/netgild.exe", "MZ"}}, false},
      {"a longer name", {{"Netgild2/netgild.exe", "MZ"}}, false},
  };
  for (const auto& [what, entries, unpacks] : cases) {
    SCOPED_TRACE(what);
    fs::remove_all(target_);
    fs::create_directory(target_);
    ASSERT_TRUE(WriteTestZip(Archive(), entries));

    EXPECT_EQ(ExtractZipToDir(Archive(), Target(), limits), unpacks);

    if (unpacks) {
      EXPECT_EQ(ReadBytes(InTarget("Netgild/netgild.exe")), "MZ");
    } else {
      EXPECT_TRUE(Listing(target_).empty());
    }
  }
}

TEST_F(ZipExtract, AMissingArchiveOrFolderFails) {
  ASSERT_TRUE(WriteTestZip(Archive(), TestZipEntries{{"a.txt", "a"}}));
  WriteBytes(root_.File("plain.txt"), "not a folder");

  EXPECT_FALSE(ExtractZipToDir(root_.File("missing.zip"), Target()));
  EXPECT_FALSE(ExtractZipToDir(Archive(), root_.File("missing")));
  // A plain file given as the target folder must fail too.
  EXPECT_FALSE(ExtractZipToDir(Archive(), root_.File("plain.txt")));

  // No failing call may create the missing folder or anything else in root_.
  EXPECT_EQ(Listing(root_.Path()), (std::set<std::string>{"update.zip", "target", "plain.txt"}));
}

}  // namespace
