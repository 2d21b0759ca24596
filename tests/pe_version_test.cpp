// The file version read from a program's bytes: both header widths, and nothing (never a read past
// the bytes) for images that are not programs, lack a version resource or point outside themselves.
#include <gtest/gtest.h>

#include <string>

#include "companions/updater/pe_version.h"
#include "tests/pe_builder.h"

#if defined(_WIN32)
#include <windows.h>

#include <fstream>
#include <iterator>
#endif

namespace {

TEST(PeVersion, ReadsTheFixedFileVersion) {
  struct Case {
    std::uint16_t magic;
    FileVersion version;
  };
  // Both optional-header magics are built, and their data directories sit at different offsets. A
  // major of 65535 checks that all 16 bits of each part are read.
  const Case cases[] = {{0x20B, {1, 2, 0, 10011}}, {0x10B, {1, 2, 0, 10012}}, {0x20B, {65535, 7, 9, 1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version.build);
    EXPECT_EQ(ReadFileVersion(TestPe({c.version, c.magic}).Bytes()), c.version);
  }
}

TEST(PeVersion, NothingForDamagedImages) {
  struct Case {
    const char* name;
    std::size_t at;
    std::uint32_t value;
  };
  // Each case overwrites one 32-bit field of an otherwise valid PE32+ image. PE header + 24 is the
  // optional header's magic, and adding 112 + 16 reaches the resource directory's address. PE
  // header + 24 + 240 is the section header.
  const Case cases[] = {
      {"not MZ", 0, 0x4D5A},
      {"no PE signature", TestPe::kPeHeader, 0x00004551},
      {"PE header beyond the end", 0x3C, 0x7FFFFFF0},
      {"unknown optional header", TestPe::kPeHeader + 24, 0x0107},
      {"no resource directory", TestPe::kPeHeader + 24 + 112 + 16, 0},
      {"resource outside every section", TestPe::kPeHeader + 24 + 112 + 16, 0x9000},
      {"section data beyond the end", TestPe::kPeHeader + 24 + 240 + 20, 0x7FFFFF00},
      {"a type directory claiming thousands of entries", TestPe::kSectionRaw + 14, 0xFFFF},
      {"data entry beyond the end", TestPe::kDataEntry + 4, 0x10000},
      {"no fixed information", TestPe::kVersionInfo + 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPe image;
    image.Put32(c.at, c.value);
    EXPECT_FALSE(ReadFileVersion(image.Bytes()));
  }
  // Resource type 3 in place of 16 leaves the image without a version resource.
  EXPECT_FALSE(ReadFileVersion(TestPe({{1, 2, 0, 3}, 0x20B, 3}).Bytes())) << "only icons, no version";
}

TEST(PeVersion, EveryCutOffImageGivesNothing) {
  const std::string whole = TestPe().Bytes();
  // Every prefix, from empty up to one byte short, must give nothing, so each read needs its
  // length checked first.
  for (std::size_t length = 0; length < whole.size(); ++length) {
    ASSERT_FALSE(ReadFileVersion(std::string_view(whole).substr(0, length))) << length;
  }
}

#if defined(_WIN32)
// The shipped tool beside this test carries the project's version.
TEST(PeVersion, TheBuiltToolCarriesItsBuildNumber) {
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string tool(path);
  // The tool is looked for beside the running test: the module path is cut after its last
  // backslash.
  tool = tool.substr(0, tool.find_last_of('\\') + 1) + "Tavrix.exe";
  std::ifstream in(tool, std::ios::binary);
  ASSERT_TRUE(in) << tool;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(ReadFileVersion(bytes), (FileVersion{1, 2, 0, 10011}));
}
#endif

}  // namespace
