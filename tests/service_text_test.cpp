// Answers of the enciphered service: URL-encoded UTF-8 read back into GBK texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codec/service_text.h"

namespace {

// One row of the table: name labels the row in SCOPED_TRACE output, input is the URL-encoded UTF-8
// text and expected is the GBK byte string DecodeServiceText must return.
struct ServiceTextCase {
  const char* name;
  std::string input;
  std::string expected;
};

// Worked example: "%E4%B8%AD" gives lead E4 with bits 0100 and trail bits 111000 and 101101, so
// the code point is 0x4E2D, written in GBK as D6 D0. Longer forms keep only the low 16 bits: F0 94
// B8 AD gives 0x14E2D, cut to 0x4E2D. In "%E48%AD" the literal '8' (0x38) has the same low six
// bits as B8, so it yields the same character. A '%' not followed by two hex digits is dropped and
// the following characters are read as plain text. Bytes that cannot be decoded become '?'.
const std::vector<ServiceTextCase> kServiceTextCases = {
    {"empty", "", ""},
    {"plain text", "Tavrix", "Tavrix"},
    {"plus becomes a space", "a+b", "a b"},
    {"percent sign at the end dropped", "100%", "100"},
    {"percent sign with one digit at the end dropped", "50%4", "504"},
    {"percent sign without digits dropped, the rest read", "%zz1%4G", "zz14G"},
    {"escaped plus", "%2B", "+"},
    {"escapes in either case", "%41%6a", "Aj"},
    {"three-byte character", "%E4%B8%AD", "\xD6\xD0"},
    {"characters among text", "v%3D%E9%A3%9E%E8%BD%A6+1", "v=飞车 1"},
    {"two-byte form", "%C3%97%CE%B1", "×α"},
    {"four-byte form cut to 16 bits", "%F0%94%B8%AD", "中"},
    {"five-byte form cut to 16 bits", "%FB%BF%84%B8%AD", "中"},
    {"six-byte form cut to 16 bits", "%FD%BF%BF%84%B8%AD", "中"},
    {"following bytes unchecked", "%E48%AD", "中"},
    {"code point the code page lacks", "%F0%9F%98%80", "?"},
    {"following byte without a lead", "a%80b", "a?b"},
    {"bytes that lead no sequence", "%BF%FE%FF", "???"},
    {"zero byte", "%00", std::string(1, '\0')},
    {"two-byte form cut by the end", "a%C3", "a?"},
    {"three-byte form cut by the end", "%E4%B8", "?"},
    {"cut by the end after a dropped percent sign", "%E4%B8%", "?"},
    {"six-byte form cut by the end", "x%FD%BF%BF%84%B8", "x?"},
};

// The rows are independent, and a failing row is named through SCOPED_TRACE, so the loop goes on
// after a mismatch instead of stopping.
TEST(ServiceText, DecodesEscapedUtf8ToGbk) {
  for (const ServiceTextCase& c : kServiceTextCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DecodeServiceText(c.input), c.expected);
  }
}

}  // namespace
