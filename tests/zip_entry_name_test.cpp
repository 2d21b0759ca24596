// Entry names of zip archives: safe names come apart into their folders and file name; names that
// could reach outside the target folder or name nothing are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive/zip_entry_name.h"

namespace {

struct SafeCase {
  std::string name;
  std::vector<std::string> parts;
  bool isFolder;
};

TEST(ZipEntryName, SafeNamesComeApartAtEitherSeparator) {
  const SafeCase cases[] = {
      {"Tavrix.exe", {"Tavrix.exe"}, false},
      {"data/deep/tavro.DAT", {"data", "deep", "tavro.DAT"}, false},
      {"data\\deep\\tavro.DAT", {"data", "deep", "tavro.DAT"}, false},
      {"data/deep\\tavro.DAT", {"data", "deep", "tavro.DAT"}, false},
      {"data/", {"data"}, true},
      {"data\\skins\\", {"data", "skins"}, true},
      {"a//b", {"a", "b"}, false},
      {"./a/./b", {"a", "b"}, false},
      {"a/.", {"a"}, true},
      {"..a/b../a..b/.hidden", {"..a", "b..", "a..b", ".hidden"}, false},
      {"\xB0\xA1/\xD7\xCA \xC1\xCF.txt", {"\xB0\xA1", "\xD7\xCA \xC1\xCF.txt"}, false},
  };
  for (const SafeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ZipEntryName parsed;
    ASSERT_TRUE(ParseZipEntryName(c.name, parsed));
    EXPECT_EQ(parsed.parts, c.parts);
    EXPECT_EQ(parsed.isFolder, c.isFolder);
  }
}

TEST(ZipEntryName, NamesReachingOutOrNamingNothingAreRefused) {
  const std::string cases[] = {
      "",
      "/",
      "\\",
      "//",
      "./",
      ".",
      "/\\/",  // nothing named
      "/abs",
      "\\abs",
      "/etc/passwd",
      "\\\\server\\share\\x",  // absolute
      "C:/x",
      "C:x",
      "c:\\x",
      "a/C:/x",
      "a/b:stream",  // drives and streams
      "..",
      "../x",
      "a/../../x",
      "..\\x",
      "a\\..\\..\\x",
      "a/..",
      "a/..\\..\\x",  // climbing
      "...",
      ".. /x",
      "a/. /x",
      " /x",
      "a/ ",  // trimmed to dots or nothing
      std::string("a\0b", 3),
      std::string("\0", 1),  // zero bytes
  };
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    ZipEntryName parsed;
    EXPECT_FALSE(ParseZipEntryName(name, parsed));
  }
}

}  // namespace
