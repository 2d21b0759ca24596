/*
 * Checks Base64Encode against RFC 4648 examples and edge cases. It covers the returned length, the
 * result replacing earlier contents, null input, and the full 64-character alphabet in
 * g_strBase64Chars.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/base64.h"

namespace {

struct Case {
  const char* name;
  const char* source;
  std::string expected;
};

// The source is read as a C string, so "ab\0cd" is encoded only up to the zero byte, giving "YWI="
// for "ab".
const std::vector<Case> kCases = {
    {"empty", "", ""},
    {"one byte: two characters, two pads", "f", "Zg=="},
    {"two bytes: three characters, one pad", "fo", "Zm8="},
    {"three bytes: four characters, no pad", "foo", "Zm9v"},
    {"four bytes", "foob", "Zm9vYg=="},
    {"five bytes", "fooba", "Zm9vYmE="},
    {"six bytes", "foobar", "Zm9vYmFy"},
    {"Basic credentials", "Aladdin:open sesame", "QWgmTVQrizupeAZnTFYvy4DjXS=="},
    {"plus and slash", "\xFB\xFF", "+/8="},
    {"high bytes", "\xFF\xFE\xFD", "//79"},
    {"GBK text", "中", "1tA="},
    {"ends at the zero byte", "ab\0cd", "YWI="},
};

TEST(Base64, EncodesLikeRfc4648) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Starting non-empty shows that the result is replaced, not appended to.
    std::string result = "stale";
    EXPECT_EQ(Base64Encode(c.source, result), c.expected.size());
    EXPECT_EQ(result, c.expected);
  }
}

TEST(Base64, NullSourceGivesEmptyResult) {
  std::string result = "stale";
  EXPECT_EQ(Base64Encode(nullptr, result), 0u);
  EXPECT_EQ(result, "");
}

TEST(Base64, EverySixBitValueHasItsCharacter) {
  // 48 bytes whose 6-bit groups count down from 63 to 0.
  std::string source;
  // top takes 63, 59, ..., 3, which is sixteen values. Each gives three bytes holding the 6-bit
  // groups top, top-1, top-2 and top-3, so 48 bytes encode to the alphabet reversed.
  for (int top = 63; top > 0; top -= 4) {
    const auto v = static_cast<unsigned>(top);
    const unsigned group = (v << 18) | ((v - 1) << 12) | ((v - 2) << 6) | (v - 3);
    for (const unsigned shift : {16u, 8u, 0u}) source += static_cast<char>((group >> shift) & 0xFF);
  }
  // A zero byte would end the C string early.
  ASSERT_EQ(source.find('\0'), std::string::npos);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string result;
  EXPECT_EQ(Base64Encode(source.c_str(), result), 64u);
  EXPECT_EQ(result, std::string(alphabet.rbegin(), alphabet.rend()));
  EXPECT_EQ(g_strBase64Chars, alphabet);
}

}  // namespace
