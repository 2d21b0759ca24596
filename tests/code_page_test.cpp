// The code-page port with one table for both builds: iconv's GBK on Linux, the system's code
// page 936 under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/code_page.h"

namespace {

// Each case holds exactly two bytes, a lead byte and a trail byte. The test asserts that size
// before it passes bytes[0] and bytes[1] to the conversion.
struct PairCase {
  const char* name;
  std::string bytes;
  char16_t unit;
};

// The last five cases keep a valid lead byte but pair it with a trail byte the conversion must
// reject, and they expect '?' instead of a character. The zero case builds its string with an
// explicit length of 2 because a literal would end at the NUL.
const std::vector<PairCase> kPairCases = {
    {"common character", "中", u'\u4E2D'},
    {"GBK beyond GB2312", "\x81\x40", u'\u4E02'},
    {"last GBK ideograph", "\xFD\x9B", u'\u9FA5'},
    {"full-width comma", "，", u'\uFF0C'},
    {"Greek letter", "α", u'\u03B1'},
    {"pinyin letter", "é", u'\u00E9'},
    {"second byte a space", "\x81\x20", u'?'},
    {"second byte a digit", "\xD6\x30", u'?'},
    {"second byte 0x7F", "\xD6\x7F", u'?'},
    {"second byte 0xFF", "\xD6\xFF", u'?'},
    {"second byte zero", std::string("\xD6\x00", 2), u'?'},
};

TEST(CodePage, DoubleByteCharacterToUtf16) {
  for (const PairCase& c : kPairCases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.bytes.size(), 2u);
    // Both sides are cast to unsigned, so a failure prints the code units as numbers.
    EXPECT_EQ(static_cast<unsigned>(platform::AnsiPairToUtf16(c.bytes[0], c.bytes[1])), static_cast<unsigned>(c.unit));
  }
}

struct UnitCase {
  const char* name;
  char16_t unit;
  std::string bytes;
};

// A code unit the code page has no bytes for comes back as the single byte '?'. That covers
// unassigned scripts, U+FFFD, C1 controls and unpaired surrogates. The zero case again needs an
// explicit one-byte string.
const std::vector<UnitCase> kUnitCases = {
    {"ASCII letter", u'A', "A"},
    {"zero", u'\0', std::string(1, '\0')},
    {"common character", u'\u4E2D', "中"},
    {"multiplication sign", u'\u00D7', "×"},
    {"ideographic space", u'\u3000', "\xA1\xA1"},
    {"euro sign is one byte", u'\u20AC', "\x80"},
    {"Cyrillic letter", u'\u0451', "ё"},
    {"Thai letter", u'\u0E01', "?"},
    {"Hangul syllable", u'\uAC00', "?"},
    {"replacement character", u'\uFFFD', "?"},
    {"C1 control", u'\u0080', "?"},
    {"lone high surrogate", static_cast<char16_t>(0xD800), "?"},
    {"lone low surrogate", static_cast<char16_t>(0xDFFF), "?"},
};

TEST(CodePage, Utf16UnitToAnsi) {
  for (const UnitCase& c : kUnitCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::Utf16ToAnsi(c.unit), c.bytes);
  }
}

// Walks lead bytes 0xB0 to 0xF7 against trail bytes 0xA1 to 0xFE. Each pair must decode to a unit
// at or above U+4E00 and encode back to the same two bytes.
TEST(CodePage, EveryGb2312CharacterRoundTrips) {
  int checked = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      if (lead == 0xD7 && trail >= 0xFA) continue;  // the unassigned end of row 55
      const std::string bytes = {static_cast<char>(lead), static_cast<char>(trail)};
      const char16_t unit = platform::AnsiPairToUtf16(bytes[0], bytes[1]);
      ASSERT_GE(unit, u'\u4E00') << std::hex << lead << trail;
      ASSERT_EQ(platform::Utf16ToAnsi(unit), bytes) << std::hex << lead << trail;
      ++checked;
    }
  }
  // 72 lead bytes times 94 trail bytes gives 6768 pairs. Skipping trail bytes 0xFA to 0xFE of lead
  // 0xD7 removes five, which leaves 6763.
  EXPECT_EQ(checked, 6763);
}

}  // namespace
