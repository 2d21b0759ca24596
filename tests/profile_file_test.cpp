// One table of INI cases for both builds: on Linux it checks our implementation,
// on Windows (under Wine) the system's profile functions, so the two are held to the same answers.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/profile_file.h"
#include "tests/temp_dir.h"

namespace {

// No case's file holds this text, so getting "DEF" back shows that the lookup found nothing.
const std::string kDefault = "DEF";

struct ReadCase {
  const char* name;
  // A case with nothing here writes no file, so the read meets a missing path.
  std::optional<std::string> file;  // nothing: the file does not exist
  std::string section;
  std::string key;
  // This is the exact text the read must return; kDefault means the key must count as absent.
  std::string expected;
};

// At 300 bytes it is longer than the 259 bytes a read returns, so both the value cases and the
// default test can see the cut.
const std::string kLongValue(300, 'x');
// Its characters take more than one byte each, so a 259-byte cut lands inside one and the read
// stops at 258 bytes. Put a one-byte 'x' in front and the boundary shifts, so 259 bytes come back.
const std::string kGbkValue = [] {
  std::string s;
  for (int i = 0; i < 200; ++i) s += "值";
  return s;
}();

// Lines end in CR LF unless a case is about line ends. In the two \x81\x41 cases the second byte
// looks like 'A' but follows a lead byte, so it must not fold to match "\x81\x61", while an exact
// match still finds it. Full-width letters are not folded either. A semicolon starts a comment
// only at the line's first non-blank character.
const std::vector<ReadCase> kReadCases = {
    {"missing file", std::nullopt, "s", "a", kDefault},
    {"empty file", "", "s", "a", kDefault},
    {"missing section", "[t]\r\na=1\r\n", "s", "a", kDefault},
    {"missing key", "[s]\r\nb=1\r\n", "s", "a", kDefault},
    {"plain value", "[s]\r\na=1\r\n", "s", "a", "1"},
    {"names in other letter cases", "[GeneralCfg]\r\nrunadd=1\r\n", "GENERALCFG", "RunAdd", "1"},
    {"spaces and tabs around name and value", "[s]\r\n  a\t =  x y \t\r\n", "s", "a", "x y"},
    {"double quotes removed", "[s]\r\na=\"q v\"\r\n", "s", "a", "q v"},
    {"single quotes removed, inner spaces kept", "[s]\r\na=' q '\r\n", "s", "a", " q "},
    {"quotes after trimming", "[s]\r\na= \" x \" \r\n", "s", "a", " x "},
    {"unmatched quotes kept", "[s]\r\na=\"q'\r\n", "s", "a", "\"q'"},
    {"lone quote kept", "[s]\r\na=\"\r\n", "s", "a", "\""},
    {"quote inside kept", "[s]\r\na=\"12\"3\r\n", "s", "a", "\"12\"3"},
    {"empty quotes give empty value", "[s]\r\na=\"\"\r\n", "s", "a", ""},
    {"comment line", "[s]\r\n;a=1\r\n", "s", "a", kDefault},
    {"indented comment line", "[s]\r\n  ;a=1\r\n", "s", "a", kDefault},
    {"semicolon inside a value", "[s]\r\na=1 ;c\r\n", "s", "a", "1 ;c"},
    {"first duplicate key wins", "[s]\r\na=1\r\na=2\r\n", "s", "a", "1"},
    {"first duplicate section wins", "[s]\r\na=1\r\n[s]\r\na=2\r\n", "s", "a", "1"},
    {"second duplicate section unreachable", "[s]\r\na=1\r\n[s]\r\nb=2\r\n", "s", "b", kDefault},
    {"key before any section unreachable", "a=1\r\n[s]\r\n", "s", "a", kDefault},
    {"key of another section", "[s]\r\na=1\r\n[t]\r\n", "t", "a", kDefault},
    {"LF line ends", "[s]\na=1\nb=2\n", "s", "b", "2"},
    {"CR line ends", "[s]\ra=1\rb=2\r", "s", "b", "2"},
    {"last line without line end", "[s]\r\na=1", "s", "a", "1"},
    {"empty value", "[s]\r\na=\r\n", "s", "a", ""},
    {"value of spaces only", "[s]\r\na=  \r\n", "s", "a", ""},
    {"line without equals sign", "[s]\r\na\r\n", "s", "a", kDefault},
    {"value holding equals signs", "[s]\r\na=b=c\r\n", "s", "a", "b=c"},
    {"spaces inside the brackets", "[ s ]\r\na=1\r\n", "s", "a", "1"},
    {"indented section header", "  [s]  \r\na=1\r\n", "s", "a", "1"},
    {"text after the closing bracket", "[s] junk\r\na=1\r\n", "s", "a", "1"},
    {"header without closing bracket", "[s\r\na=1\r\n", "s", "a", kDefault},
    {"UTF-8 byte order mark", "\xEF\xBB\xBF[s]\r\na=1\r\n", "s", "a", "1"},
    {"GBK section, key and value", "[飞车]\r\n键=值\r\n", "飞车", "键", "值"},
    {"GBK second byte that looks like a letter is not folded", "[s]\r\n\x81\x41=1\r\n", "s", "\x81\x61", kDefault},
    {"GBK second byte that looks like a letter matches itself", "[s]\r\n\x81\x41=1\r\n", "s", "\x81\x41", "1"},
    {"full-width letters are not folded", "[s]\r\nＡ=1\r\n", "s", "ａ", kDefault},
    {"value cut to 259 bytes", "[s]\r\na=" + kLongValue + "\r\n", "s", "a", kLongValue.substr(0, 259)},
    {"GBK value cut before a split character", "[s]\r\na=" + kGbkValue + "\r\n", "s", "a", kGbkValue.substr(0, 258)},
    {"GBK value after one byte cut to 259 bytes", "[s]\r\na=x" + kGbkValue + "\r\n", "s", "a",
     ("x" + kGbkValue).substr(0, 259)},
};

// A value that is not a number but is present reads as 0; only a missing key or an empty value
// gives the default.
struct IntCase {
  const char* name;
  std::optional<std::string> value;  // nothing: the key is missing
  int defaultValue;
  // Unsigned because negative numbers wrap modulo 2^32: -1 gives 4294967295 and -5 gives
  // 4294967291.
  unsigned expected;
};

// Oversized values wrap the same way: 4294967297 gives 1, and 99999999999 minus 23 times
// 4294967296 leaves 1215752191.
const std::vector<IntCase> kIntCases = {
    {"missing key gives the default", std::nullopt, 114, 114},
    {"negative default wraps", std::nullopt, -1, 4294967295u},
    {"decimal", "123", 77, 123},
    {"stops at the first non-digit", "123abc", 77, 123},
    {"stops at a space", "1 2", 77, 1},
    {"leading zeros", "0012", 77, 12},
    {"not a number", "abc", 77, 0},
    {"switch written as a word", "yes", 77, 0},
    {"empty value gives the default", "", 77, 77},
    {"surrounding spaces trimmed", "  12  ", 77, 12},
    {"quoted number", "\"12\"", 77, 12},
    {"plus sign", "+7", 77, 7},
    {"negative wraps as unsigned", "-5", 77, 4294967291u},
    {"sign without digits", "- 5", 77, 0},
    {"two signs", "--5", 77, 0},
    {"largest unsigned", "4294967295", 77, 4294967295u},
    {"oversized wraps", "4294967297", 77, 1},
    {"far oversized wraps", "99999999999", 77, 1215752191u},
};

// One read after a write, checked on both builds. It covers cases whose bytes Wine lays out
// differently, and values that read back unlike the text written.
struct Probe {
  std::string section;
  std::string key;
  std::string expected;
};

struct WriteCase {
  const char* name;
  // With nothing here the file does not exist before the write.
  std::optional<std::string> before;
  std::string section;
  std::string key;
  std::string value;
  // The exact bytes the file must hold after the write.
  std::string after;
  // Wine rewrites the whole file in its own layout (no blank lines, CR LF, "key=value");
  // where it would, its result is compared through reads instead of byte by byte.
  bool sameLayoutOnWine;
  std::vector<Probe> probes;
};

// A key that exists is rewritten as "key=value" in place and keeps its first spelling. A new key
// goes after the section's last non-blank line, even when that line is a comment. A new section is
// added at the end, with a line end supplied first when the last line has none. The file's own
// line ends and byte order mark are kept.
const std::vector<WriteCase> kWriteCases = {
    {"creates the file", std::nullopt, "s", "a", "1", "[s]\r\na=1\r\n", true, {}},
    {"replaces the value in place", "[s]\r\na=1\r\nb=2\r\n", "s", "a", "9", "[s]\r\na=9\r\nb=2\r\n", true, {}},
    {"key keeps its spelling, other lines untouched",
     "[s]\r\n  Key  =  1 \r\n; note\r\nb = 2\r\n",
     "s",
     "KEY",
     "new",
     "[s]\r\nKey=new\r\n; note\r\nb = 2\r\n",
     false,
     {{"s", "key", "new"}, {"s", "b", "2"}}},
    {"new key after the section's last key",
     "[s]\r\na=1\r\n\r\n[t]\r\nx=1\r\n",
     "s",
     "b",
     "2",
     "[s]\r\na=1\r\nb=2\r\n\r\n[t]\r\nx=1\r\n",
     false,
     {{"s", "a", "1"}, {"s", "b", "2"}, {"t", "x", "1"}}},
    {"new key after a trailing comment",
     "[s]\r\na=1\r\n; end of s\r\n\r\n[t]\r\nx=1\r\n",
     "s",
     "b",
     "2",
     "[s]\r\na=1\r\n; end of s\r\nb=2\r\n\r\n[t]\r\nx=1\r\n",
     false,
     {{"s", "b", "2"}, {"t", "x", "1"}}},
    {"new key after a last line without line end", "[s]\r\na=1", "s", "b", "2", "[s]\r\na=1\r\nb=2\r\n", true, {}},
    {"new key in a section of only its header", "[s]\r\n", "s", "b", "2", "[s]\r\nb=2\r\n", true, {}},
    {"new section at the end", "[s]\r\na=1\r\n", "t", "b", "2", "[s]\r\na=1\r\n[t]\r\nb=2\r\n", true, {}},
    {"new section after a last line without line end",
     "[s]\r\na=1",
     "t",
     "b",
     "2",
     "[s]\r\na=1\r\n[t]\r\nb=2\r\n",
     true,
     {}},
    {"empty value keeps the key", "[s]\r\na=1\r\n", "s", "a", "", "[s]\r\na=\r\n", true, {{"s", "a", ""}}},
    {"section found in another letter case", "[s]\r\na=1\r\n", "S", "B", "x", "[s]\r\na=1\r\nB=x\r\n", true, {}},
    {"first duplicate key replaced", "[s]\r\na=1\r\na=2\r\n", "s", "a", "3", "[s]\r\na=3\r\na=2\r\n", true, {}},
    {"first duplicate section takes the new key",
     "[s]\r\na=1\r\n[s]\r\nb=1\r\n",
     "s",
     "b",
     "2",
     "[s]\r\na=1\r\nb=2\r\n[s]\r\nb=1\r\n",
     true,
     {}},
    {"keys before any section untouched",
     "x=0\r\n[s]\r\na=1\r\n",
     "s",
     "b",
     "2",
     "x=0\r\n[s]\r\na=1\r\nb=2\r\n",
     true,
     {}},
    {"LF lines stay LF",
     "[s]\na=1\nc = 3\n",
     "s",
     "a",
     "9",
     "[s]\na=9\nc = 3\n",
     false,
     {{"s", "a", "9"}, {"s", "c", "3"}}},
    {"CR lines stay CR",
     "[s]\ra=1\rb=2\r",
     "s",
     "a",
     "9",
     "[s]\ra=9\rb=2\r",
     false,
     {{"s", "a", "9"}, {"s", "b", "2"}}},
    {"GBK key and value", "[s]\r\na=1\r\n", "s", "键", "值", "[s]\r\na=1\r\n键=值\r\n", true, {}},
    {"GBK second byte not folded",
     "[s]\r\n\x81\x41=1\r\n",
     "s",
     "\x81\x61",
     "2",
     "[s]\r\n\x81\x41=1\r\n\x81\x61=2\r\n",
     true,
     {{"s", "\x81\x41", "1"}}},
    {"byte order mark kept", "\xEF\xBB\xBF[s]\r\na=1\r\n", "s", "a", "2", "\xEF\xBB\xBF[s]\r\na=2\r\n", true, {}},
    {"quoted value written as given",
     "[s]\r\na=1\r\n",
     "s",
     "a",
     "\" q \"",
     "[s]\r\na=\" q \"\r\n",
     true,
     {{"s", "a", " q "}}},
    {"value with spaces reads back trimmed",
     "[s]\r\na=1\r\n",
     "s",
     "a",
     " sp ",
     "[s]\r\na= sp \r\n",
     false,
     {{"s", "a", "sp"}}},
};

#if defined(_WIN32)
// kWindows picks the path separator and decides whether write results are compared byte by byte.
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

TEST(ProfileFile, ReadsText) {
  TempDir dir;
  int n = 0;
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    // Each case gets a file of its own, so no case reads bytes that another one wrote.
    const std::string path = dir.File("read" + std::to_string(++n) + ".ini");
    if (c.file) WriteBytes(path, *c.file);
    // Every read case expects the same answer on Linux and under Wine.
    EXPECT_EQ(platform::ReadProfileText(c.section, c.key, kDefault, path), c.expected);
  }
}

// The default is cut to 259 bytes as well, just like a value read from a file.
TEST(ProfileFile, DefaultIsCutToTheReadBuffer) {
  TempDir dir;
  EXPECT_EQ(platform::ReadProfileText("s", "a", kLongValue, dir.File("none.ini")), kLongValue.substr(0, 259));
}

TEST(ProfileFile, ReadsIntegers) {
  TempDir dir;
  int n = 0;
  for (const IntCase& c : kIntCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("int" + std::to_string(++n) + ".ini");
    // For a missing key the file still holds the section with another key, so only the key itself
    // is absent.
    WriteBytes(path, c.value ? "[s]\r\na=" + *c.value + "\r\n" : "[s]\r\nb=1\r\n");
    // A missing key with a default of -1 must come back as 4294967295.
    EXPECT_EQ(platform::ReadProfileInt("s", "a", c.defaultValue, path), c.expected);
  }
}

TEST(ProfileFile, WritesOneKeyInPlace) {
  TempDir dir;
  int n = 0;
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir.File("write" + std::to_string(++n) + ".ini");
    if (c.before) WriteBytes(path, *c.before);
    // Every write must report success, including the ones that create the file.
    EXPECT_TRUE(platform::WriteProfileText(c.section, c.key, c.value, path));
    if (!kWindows || c.sameLayoutOnWine) {
      // value_or turns a file that was never written into a failed comparison that can be read,
      // instead of an empty optional.
      EXPECT_EQ(ReadBytes(path).value_or("<missing>"), c.after);
    }
    // Probes run even where the bytes were already compared, and on Windows they are the only
    // check of Wine's layout.
    for (const Probe& p : c.probes) {
      EXPECT_EQ(platform::ReadProfileText(p.section, p.key, kDefault, path), p.expected) << p.key;
    }
  }
}

TEST(ProfileFile, GbkFileName) {
  TempDir dir;
  // The file name itself contains GBK characters, and the value contains backslashes and non-ASCII
  // text; both must survive the write and the read back.
  const std::string path = dir.File("飞车设置.ini");
  EXPECT_TRUE(platform::WriteProfileText("GeneralCfg", "GamePath", "D:\\游戏\\QQSpeed_Launch.exe", path));
  EXPECT_EQ(platform::ReadProfileText("GeneralCfg", "GamePath", "", path), "D:\\游戏\\QQSpeed_Launch.exe");
  std::remove(path.c_str());
}

TEST(ProfileFile, UnwritableFileLosesTheWriteSilently) {
  TempDir dir;
  // The folder "missing" is never created, so the file cannot be created either.
  const std::string missingDir = dir.File("missing") + (kWindows ? "\\" : "/") + "Config.ini";
  EXPECT_FALSE(platform::WriteProfileText("GeneralCfg", "RunAdd", "1", missingDir));
  // The failed write must leave no file behind, and a later read falls back to the default.
  EXPECT_FALSE(ReadBytes(missingDir).has_value());
  EXPECT_EQ(platform::ReadProfileInt("GeneralCfg", "RunAdd", 0, missingDir), 0u);
}

// Wine run by root writes read-only files, so this holds our implementation alone to the
// rule that Windows keeps for a file with the read-only attribute.
#if !defined(_WIN32)
TEST(ProfileFile, ReadOnlyFileLosesTheWriteSilently) {
  TempDir dir;
  const std::string readOnly = dir.File("readonly.ini");
  WriteBytes(readOnly, "[GeneralCfg]\r\nRunAdd=1\r\n");
  // Everyone may read the file but no one may write it, which stands in for the read-only
  // attribute.
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                             std::filesystem::perms::others_read);
  EXPECT_FALSE(platform::WriteProfileText("GeneralCfg", "RunAdd", "0", readOnly));
  // The old value 1 must still be there after the refused write.
  EXPECT_EQ(platform::ReadProfileInt("GeneralCfg", "RunAdd", 0, readOnly), 1u);
}
#endif

}  // namespace
