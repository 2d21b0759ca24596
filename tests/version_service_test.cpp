// The test service's version service against the tool's version request, in one process: the
// service answers only a request that is exactly right, and each bad answer it can give is
// refused by the tool while the good one (and one with extra ciphertext) is read.
#include <gtest/gtest.h>

#include <string>

#include "services/version_answer.h"
#include "services/version_request.h"
#include "tests/scripted_transport.h"
#include "tools/testservice/version_service.h"

namespace {

using testservice::AnswerVersionRequest;
using testservice::VersionAnswer;

constexpr const char* kValues = "softVer=10012&updSoftVer=2&softUpDesc=faster%20start";

TEST(VersionService, EachAnswerAsTheToolTakesIt) {
  struct Case {
    const char* mode;
    bool accepted;
  };
  const Case cases[] = {{"good", true},      {"no-marker", false}, {"marker-only", false}, {"other-challenge", false},
                        {"code-200", false}, {"short-hex", false}, {"long-hex", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    const auto mode = testservice::VersionAnswerNamed(c.mode);
    ASSERT_TRUE(mode);
    ScriptedTransport transport([&](const FormRequest& request, FormResponse& response) {
      const auto answer = AnswerVersionRequest(request.body, *mode, kValues);
      if (!answer) return false;
      response.lines = {*answer};
      return true;
    });
    ToolVersion version;
    EXPECT_EQ(RequestToolVersion(transport, version), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(version.softVer, "10012");
      EXPECT_EQ(version.updSoftVer, "2");
      EXPECT_EQ(version.softUpDesc, "faster start");
    }
  }
}

TEST(VersionService, OnlyAnExactRequestIsAnswered) {
  const std::string good = VersionRequestBody("A1B2", "C3D4");
  ASSERT_TRUE(AnswerVersionRequest(good, VersionAnswer::kGood, kValues));
  std::string lowerHex = good;
  const std::size_t letter = lowerHex.find_first_of("ABCDEF", 9);
  ASSERT_LT(letter, 73u);
  lowerHex[letter] = static_cast<char>(lowerHex[letter] - 'A' + 'a');
  std::string otherPieces = good;
  otherPieces[5] = otherPieces[5] == 'A' ? 'B' : 'A';  // R1 no longer matches the enciphered challenge
  for (const std::string& body :
       {good.substr(0, 76), good + "0", std::string("date=") + good.substr(5), lowerHex, otherPieces, std::string()}) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(AnswerVersionRequest(body, VersionAnswer::kGood, kValues));
  }
}

}  // namespace
