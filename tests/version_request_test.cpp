// The version request: challenge, request key and body, the checks of the service's answer and
// its value list, and whole requests over a scripted transport.
#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "base/site.h"
#include "services/version_answer.h"
#include "services/version_request.h"
#include "tests/scripted_transport.h"
#include "tests/version_service_fake.h"

namespace {

// VersionChallenge puts its second piece first, so the pieces "1A2B" and "3C4D" give this value.
const std::string kChallenge = "3C4D1A2B";
// A fixed 15-character prefix followed by the 8-character challenge, 23 characters in all.
const std::string kRequestKey = std::string("zxcv#^!hgf517@(") + kChallenge;
// Spaces are written both as '+' and as %20, and the list carries code=100, which
// ReadVersionValues requires.
const std::string kFullList =
    "code=100&softVer=10012&softDownUrl=http%3A%2F%2Fdl.example%2Ft.zip&softHandworkDownUrl=http%3A%2F%2Fdl.example"
    "%2Fhand&updSoftVer=7&updSoftDownUrl=http%3A%2F%2Fdl.example%2Fu.exe&softUpDesc=fixes+and%20speed&softUpDate="
    "2026-12-01";

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(VersionRequest, ChallengeIsR2ThenR1AndKeysTheRequest) {
  EXPECT_EQ(VersionChallenge("1A2B", "3C4D"), kChallenge);
  EXPECT_EQ(VersionRequestKey(kChallenge), kRequestKey);
  EXPECT_EQ(kRequestKey.size(), 23u);
}

TEST(VersionRequest, BodyIs77CharactersOfPiecesAndEnciphering) {
  const std::string body = VersionRequestBody("1A2B", "3C4D");
  // 77 = 5 for "data=", 4 for the first piece, 64 hex digits for 32 enciphered bytes, and 4 for
  // the second piece.
  ASSERT_EQ(body.size(), 77u);
  EXPECT_EQ(body.substr(0, 9), "data=1A2B");
  EXPECT_EQ(body.substr(73), "3C4D");
  const std::string hex = body.substr(9, 64);
  EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  // Challenge plus fixed sign is 8 + 19 = 27 bytes, which deciphers to 32 bytes with 5 zero bytes
  // of padding.
  const std::string plain = kChallenge + "toolsign=speedmorla";
  ASSERT_EQ(plain.size(), 27u);
  EXPECT_EQ(DecipheredBytes(kRequestKey, hex), plain + std::string(5, '\0'));
}

TEST(ParseValueList, SplitsNamesAndDecodesValues) {
  struct Case {
    const char* text;
    ValueList values;
  };
  // The name runs to the first '=' and the value to the next '&', so an '&' before any '=' stays
  // in the name; text with no '=' becomes a value with an empty name, a trailing '&' adds nothing,
  // and values are URL-decoded to the code page.
  const std::vector<Case> cases = {
      {"", {}},
      {"a=1&b=2", {{"a", "1"}, {"b", "2"}}},
      {"a=1&", {{"a", "1"}}},
      {"a=b=c", {{"a", "b=c"}}},
      {"=x", {{"", "x"}}},
      {"abc", {{"", "abc"}}},
      {"abc&code=100", {{"abc&code", "100"}}},
      {"a&b=c", {{"a&b", "c"}}},
      {"a=&b", {{"a", ""}, {"", "b"}}},
      {"d=two%20+spaces&e=%E4%B8%AD", {{"d", "two  spaces"}, {"e", "中"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseValueList(c.text), c.values);
  }
}

TEST(ParseValueList, FirstOccurrenceOfANameCounts) {
  const ValueList values = ParseValueList("softVer=10012&code=100&softVer=10099");
  // ValueOf takes the first pair with the name and gives an empty text for a name not in the list.
  EXPECT_EQ(ValueOf(values, "softVer"), "10012");
  EXPECT_EQ(ValueOf(values, "code"), "100");
  EXPECT_EQ(ValueOf(values, "updSoftVer"), "");
}

TEST(DecipherVersionAnswer, NeedsTheMarkerInAnyCaseAndSomeCiphertext) {
  const std::string hex = EncipheredHex(kRequestKey, kChallenge + "code=100");
  struct Case {
    const char* name;
    std::string answer;
    std::optional<std::string> plain;
  };
  // The marker must open the answer, in any letter case, and be followed by more than one hex
  // digit of either case; on refusal the output keeps its prior value.
  const std::vector<Case> cases = {
      {"lower-case marker", "bingo" + hex, kChallenge + "code=100"},
      {"upper-case marker", "BINGO" + hex, kChallenge + "code=100"},
      {"mixed marker, lower-case hex", "BiNgO" + Lowered(hex), kChallenge + "code=100"},
      {"empty", "", std::nullopt},
      {"short", "bing", std::nullopt},
      {"marker alone", "bingo", std::nullopt},
      {"one digit", "bingoA", std::nullopt},
      {"marker not first", " bingo" + hex, std::nullopt},
      {"other marker", "bongo" + hex, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string plain = "untouched";
    EXPECT_EQ(DecipherVersionAnswer(c.answer, kRequestKey, plain), c.plain.has_value());
    EXPECT_EQ(plain, c.plain.value_or("untouched"));
  }
}

TEST(DecipherVersionAnswer, ReadsAtMost4096BytesOfPlainText) {
  // 5008 bytes are enciphered, but only the first 4096 of the deciphered text are kept.
  const std::string longText = kChallenge + std::string(5000, 'v');
  std::string plain;
  ASSERT_TRUE(DecipherVersionAnswer("bingo" + EncipheredHex(kRequestKey, longText), kRequestKey, plain));
  EXPECT_EQ(plain, longText.substr(0, 4096));
}

TEST(ReadVersionValues, ChecksChallengeListAndCode) {
  struct Case {
    const char* name;
    std::string plain;
    bool accepted;
  };
  // The plain text must begin with the challenge exactly, case included, carry something after it,
  // and its first code value must be exactly 100, so "code=200&code=100" and "code=1000" are
  // refused.
  const std::vector<Case> cases = {
      {"full list", kChallenge + kFullList, true},
      {"code only", kChallenge + "code=100", true},
      {"foreign challenge", "1A2B3C4D" + kFullList, false},
      {"challenge in lower case", Lowered(kChallenge) + kFullList, false},
      {"challenge alone", kChallenge, false},
      {"short", kChallenge.substr(0, 5), false},
      {"empty", "", false},
      {"code missing", kChallenge + "softVer=10012", false},
      {"code 200", kChallenge + "code=200&softVer=10012", false},
      {"code 100 later", kChallenge + "code=200&code=100", false},
      {"code 1000", kChallenge + "code=1000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ToolVersion version;
    version.softVer = "untouched";
    EXPECT_EQ(ReadVersionValues(c.plain, kChallenge, version), c.accepted);
    if (!c.accepted) {
      EXPECT_EQ(version.softVer, "untouched");
    }
  }
}

TEST(ReadVersionValues, GivesTheSevenValuesDecoded) {
  ToolVersion version;
  ASSERT_TRUE(ReadVersionValues(kChallenge + "softVer=10012&" + kFullList, kChallenge, version));
  EXPECT_EQ(version.softVer, "10012");
  EXPECT_EQ(version.softDownUrl, "http://dl.example/t.zip");
  EXPECT_EQ(version.softHandworkDownUrl, "http://dl.example/hand");
  EXPECT_EQ(version.updSoftVer, "7");
  EXPECT_EQ(version.updSoftDownUrl, "http://dl.example/u.exe");
  EXPECT_EQ(version.softUpDesc, "fixes and speed");
  EXPECT_EQ(version.softUpDate, "2026-12-01");
  EXPECT_EQ(version.softSha256, "") << "the digest is optional";

  // Reusing version shows an accepted read replaces earlier values: softUpDesc, absent from this
  // list, comes back empty, and the first softVer wins.
  ASSERT_TRUE(
      ReadVersionValues(kChallenge + "softVer=10012&code=100&softVer=10099&softSha256=ab12", kChallenge, version));
  EXPECT_EQ(version.softVer, "10012");
  EXPECT_EQ(version.softUpDesc, "");
  EXPECT_EQ(version.softSha256, "ab12");
}

TEST(RequestToolVersion, PostsTheBodyAndReadsTheAnswer) {
  VersionService service;
  service.answer = [](const std::string& challenge) {
    const std::string hex = EncipheredHex(VersionRequestKey(challenge), challenge + kFullList);
    // The answer comes as three lines with the marker split across the first two, so the request
    // must join the lines before looking for the marker.
    return std::vector<std::string>{"BIN", "go" + hex.substr(0, 40), hex.substr(40)};
  };
  // std::ref makes the transport call this service object, so the challenges it records stay
  // visible to the test.
  ScriptedTransport transport(std::ref(service));
  ToolVersion version;
  // Each capture must be ended by GetCapturedStderr before the next starts, since gtest allows one
  // stderr redirection at a time.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(RequestToolVersion(transport, version));
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(version.softVer, "10012");
  EXPECT_EQ(version.softUpDesc, "fixes and speed");

  ASSERT_EQ(transport.Requests().size(), 1u);
  const FormRequest& request = transport.Requests()[0];
  EXPECT_EQ(request.server, kSiteHost);
  EXPECT_EQ(request.port, 0);
  EXPECT_EQ(request.path, "/Interfaces/gettoolver.aspx");
  EXPECT_EQ(request.headers, std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
  const std::string& body = request.body;
  ASSERT_EQ(body.size(), 77u);
  // The random pieces are read back at offsets 5 and 73; rebuilding the body from them must give
  // the same bytes, so nothing else in it varies.
  const std::string r1 = body.substr(5, 4);
  const std::string r2 = body.substr(73);
  for (const std::string& piece : {r1, r2}) {
    EXPECT_EQ(piece.find_first_not_of("0123456789ABCDEF"), std::string::npos) << piece;
  }
  EXPECT_EQ(body, VersionRequestBody(r1, r2));
#if !defined(_WIN32)
  // Outside Windows the request writes the deciphered plain text, challenge then value list, to
  // stderr after this prefix.
  EXPECT_EQ(trace, "PostKeyInformation:endTEST  : " + r2 + r1 + kFullList);
#endif
}

TEST(RequestToolVersion, FailsOnEveryFailedCheck) {
  using Answer = std::function<std::vector<std::string>(const std::string&)>;
  // Enciphers under the request's own key, so each case breaks only the marker or plain text it
  // names.
  const auto enciphered = [](std::string marker, std::string plainAfterChallenge) -> Answer {
    return [=](const std::string& challenge) {
      return std::vector<std::string>{marker +
                                      EncipheredHex(VersionRequestKey(challenge), challenge + plainAfterChallenge)};
    };
  };
  struct Case {
    const char* name;
    bool sent;
    Answer answer;
  };
  // In the first case the service reports the post as failed though its answer would pass; every
  // other case breaks one check.
  const std::vector<Case> cases = {
      {"post failed", false, enciphered("bingo", kFullList)},
      {"marker alone", true, [](const std::string&) { return std::vector<std::string>{"bingo"}; }},
      {"one digit", true, [](const std::string&) { return std::vector<std::string>{"bingo7"}; }},
      {"no marker", true, enciphered("", kFullList)},
      {"foreign challenge", true,
       [](const std::string& challenge) {
         // Right key, but the plain text opens with eight zeros instead of the request's
         // challenge.
         return std::vector<std::string>{"bingo" + EncipheredHex(VersionRequestKey(challenge), "00000000" + kFullList)};
       }},
      {"challenge alone", true, enciphered("bingo", "")},
      {"code 200", true, enciphered("bingo", "code=200&softVer=10012")},
      {"code missing", true, enciphered("bingo", "softVer=10012")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VersionService service;
    service.sent = c.sent;
    service.answer = c.answer;
    ScriptedTransport transport(std::ref(service));
    ToolVersion version;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RequestToolVersion(transport, version));
    testing::internal::GetCapturedStderr();
    // Each refusal leaves softVer empty, as it started.
    EXPECT_EQ(version.softVer, "");
  }
}

TEST(RequestToolVersion, EveryRequestHasItsOwnChallenge) {
  VersionService service;
  service.answer = [](const std::string& challenge) {
    return std::vector<std::string>{"bingo" + EncipheredHex(VersionRequestKey(challenge), challenge + "code=100")};
  };
  ScriptedTransport transport(std::ref(service));
  ToolVersion version;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(RequestToolVersion(transport, version));
  EXPECT_TRUE(RequestToolVersion(transport, version));
  testing::internal::GetCapturedStderr();
  // The fake records one challenge per request; the two must differ, and so must the bodies built
  // from them.
  ASSERT_EQ(service.challenges.size(), 2u);
  EXPECT_NE(service.challenges[0], service.challenges[1]);
  EXPECT_NE(transport.Requests()[0].body, transport.Requests()[1].body);
}

}  // namespace
