// Form values between GBK texts and URL-encoded UTF-8; the same table passes with iconv's GBK
// and with the system's code page 936 under Wine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/url_codec.h"

namespace {

// The name labels the case in failure output through SCOPED_TRACE.
struct UrlCase {
  const char* name;
  std::string input;
  std::string expected;
};

// One const codec runs every case in turn through the given const member function; std::string
// inputs convert to its string_view parameter.
void ExpectEach(const std::vector<UrlCase>& cases, std::string (CUrlCodec::*operation)(std::string_view) const) {
  const CUrlCodec codec;
  for (const UrlCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ((codec.*operation)(c.input), c.expected);
  }
}

// The euro sign, a single byte (0x80) in code page 936.
const std::string kEuro = "\xE2\x82\xAC";

// These cases hold only if the narrow literals with Chinese characters are stored as GBK bytes. A
// lead byte with an invalid or missing second byte becomes one '?', the invalid byte is then read
// alone, and 0x80 is a one-byte character wherever it stands.
TEST(UrlCodec, AnsiToUtf8) {
  ExpectEach(
      {
          {"empty", "", ""},
          {"ASCII copied", "Tavrix 1.2", "Tavrix 1.2"},
          {"double-byte character", "中", "\xE4\xB8\xAD"},
          {"characters among ASCII", "a飞车b",
           "a\xE9\xA3\x9E\xE8\xBD\xA6"
           "b"},
          {"GBK beyond GB2312", "\x81\x40", "\xE4\xB8\x82"},
          {"unit below U+0800 takes two bytes", "α", "\xCE\xB1"},
          {"multiplication sign", "×", "\xC3\x97"},
          {"invalid second byte: the first gives ? and the second is read alone", "\xD6\x20x", "? x"},
          {"invalid second byte 0x7F",
           "\xD6\x7F"
           "a",
           "?\x7F"
           "a"},
          {"euro sign stands alone",
           "\x80"
           "5",
           kEuro + "5"},
          {"euro sign before a double-byte character", "\x80中", kEuro + "\xE4\xB8\xAD"},
          {"euro sign at the end", "ab\x80", "ab" + kEuro},
          {"first byte cut off by the end", "ab\xD6", "ab?"},
      },
      &CUrlCodec::AnsiToUtf8);
}

// An incomplete sequence at the end, of one byte or two, gives a single '?', an overlong form is
// decoded rather than refused, and a character with no code-page form also becomes '?'.
TEST(UrlCodec, Utf8ToAnsi) {
  ExpectEach(
      {
          {"empty", "", ""},
          {"ASCII copied", "Tavrix 1.2", "Tavrix 1.2"},
          {"three-byte sequence", "\xE4\xB8\xAD", "中"},
          {"sequences among ASCII", "x\xE9\xA3\x9E\xE8\xBD\xA6y", "x飞车y"},
          {"two-byte sequence", "\xCE\xB1", "α"},
          {"overlong three-byte form still read", "\xE0\x8E\xB1", "α"},
          {"two-byte sequence cut by the end", "a\xCE", "a?"},
          {"character the code page lacks", "\xEF\xBF\xBD!", "?!"},
          {"cut after two bytes", "ab\xE4\xB8", "ab?"},
          {"cut after one byte", "\xE4", "?"},
          {"complete sequence, then a cut one", "\xE4\xB8\xAD\xE4", "中?"},
      },
      &CUrlCodec::Utf8ToAnsi);
}

// The text is converted to UTF-8 before escaping, hence three escapes for one double-byte
// character; escapes use upper-case hex, letters, digits and -_.!~*'()| pass through, and each
// white-space byte becomes '+'.
TEST(UrlCodec, UrlEncode) {
  ExpectEach(
      {
          {"empty", "", ""},
          {"space and slash", "a b-c/d", "a+b-c%2Fd"},
          {"double-byte character: its UTF-8 bytes", "中", "%E4%B8%AD"},
          {"letters and digits kept", "AZaz09", "AZaz09"},
          {"marks kept", "-_.!~*'()|", "-_.!~*'()|"},
          {"every white space becomes plus", " \t\n\v\f\r", "++++++"},
          {"other marks escaped", "&=?%+#\"", "%26%3D%3F%25%2B%23%22"},
          {"control bytes escaped", "\x01\x1F\x7F", "%01%1F%7F"},
          {"name and value", "Tavrix 飞车", "Tavrix+%E9%A3%9E%E8%BD%A6"},
      },
      &CUrlCodec::UrlEncode);
}

// Only a literal '+' becomes a space. A bad or missing second digit gives 0xFF; a bad first digit
// before a good one gives 0xF0 plus that digit, so "%%41" takes '%' as the bad first digit and '4'
// as the second, yields 0xF4 and leaves '1' as a plain character.
TEST(UrlCodec, UrlDecode) {
  ExpectEach(
      {
          {"empty", "", ""},
          {"plus and escape", "a+b%2Fc", "a b/c"},
          {"digits in either case", "%e4%B8%aD", "\xE4\xB8\xAD"},
          {"escaped plus stays", "%2B+", "+ "},
          {"zero byte", "%00", std::string(1, '\0')},
          {"invalid second digit gives 0xFF", "%4zA",
           "\xFF"
           "A"},
          {"both digits invalid give 0xFF", "%zzA",
           "\xFF"
           "A"},
          {"invalid first digit gives 0xF0 and the second", "%z4A",
           "\xF4"
           "A"},
          {"percent sign as a digit", "%%41",
           "\xF4"
           "1"},
          {"percent sign at the end", "a%", "a\xFF"},
          {"second digit missing at the end", "a%4", "a\xFF"},
          {"escape, then a percent sign at the end", "%41%", "A\xFF"},
      },
      &CUrlCodec::UrlDecode);
}

// Decodes the escapes, then converts the UTF-8 result, so a sequence cut short by the end still
// gives '?'.
TEST(UrlCodec, UrlDecodeToAnsi) {
  ExpectEach(
      {
          {"escaped character", "%E4%B8%AD", "中"},
          {"form value", "name%3D%E9%A3%9E%E8%BD%A6+x", "name=飞车 x"},
          {"escapes in lower case", "%e4%b8%ad", "中"},
          {"sequence cut by the end", "a%E4%B8", "a?"},
      },
      &CUrlCodec::UrlDecodeToAnsi);
}

TEST(UrlCodec, EncodeThenDecodeGivesTheText) {
  const CUrlCodec codec;
  // The texts hold a space, '/', '?', '=', '&' and double-byte characters, each of which must come
  // back after turning into escapes or '+'.
  for (const std::string text : {"飞车Tavrix，极速体验", "QQ飞车 1.2.0 (α)", "a/b?c=d&e=中"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(codec.UrlDecodeToAnsi(codec.UrlEncode(text)), text);
  }
}

// The free functions stop at the first zero byte, whether it is in the encoder's input or produced
// by decoding "%00".
TEST(UrlCodec, TextFormsEndAtZeroBytes) {
  EXPECT_EQ(UrlEncodeText("飞车 1"), "%E9%A3%9E%E8%BD%A6+1");
  EXPECT_EQ(UrlEncodeText(std::string("a b\0c", 5)), "a+b");
  EXPECT_EQ(UrlDecodeText("%E4%B8%AD+1"), "中 1");
  EXPECT_EQ(UrlDecodeText("a%00b"), "a");
}

}  // namespace
