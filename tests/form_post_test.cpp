// Form posts: the salted, enciphered body, the checks of the service's reply, and the posts over
// a scripted transport.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/form_data.h"
#include "net/form_post.h"
#include "tests/scripted_transport.h"

namespace {

// Key and eight-character salt; the salt's first four characters end the body and its last four
// follow "data=".
const std::string kKey = "query key";
const std::string kSalt = "0123ABCD";
const char kFormContentType[] = "Content-Type: application/x-www-form-urlencoded";

// "data=" plus ABCD is 9 characters and 0123 is 4, so the hex text lies between them; it deciphers
// under key + salt to the salt followed by the text.
TEST(EncodeFormData, WrapsTheHexTextInTheSaltsHalves) {
  const std::string body = EncodeFormData("name=value", kKey, kSalt);
  ASSERT_EQ(body.substr(0, 9), "data=ABCD");
  ASSERT_EQ(body.substr(body.size() - 4), "0123");
  const std::string hex = body.substr(9, body.size() - 13);
  EXPECT_EQ(hex, EncipheredHex(kKey + kSalt, kSalt + "name=value"));
  EXPECT_EQ(DecodeAnswer(hex, kKey, kSalt), kSalt + "name=value");
}

// Salt, text and at least one zero byte are padded to 8-byte blocks: 8 + 7 + 1 = 16 bytes is 32
// hex digits, while 8 + 8 + 1 = 17 rounds up to 24 bytes, or 48 digits. The body adds "data=" and
// the eight salt characters.
TEST(EncodeFormData, EnciphersSaltTextAndZeroInWholeBlocks) {
  struct Case {
    std::size_t textLength;
    std::size_t hexDigits;
  };
  for (const Case c : {Case{0, 32}, Case{7, 32}, Case{8, 48}, Case{15, 48}, Case{16, 64}}) {
    SCOPED_TRACE(c.textLength);
    const std::string text(c.textLength, 'q');
    const std::string body = EncodeFormData(text, kKey, kSalt);
    EXPECT_EQ(body.size(), 5 + 8 + c.hexDigits);
    const std::string bytes = DecipheredBytes(kKey + kSalt, body.substr(9, c.hexDigits));
    EXPECT_EQ(bytes, kSalt + text + std::string(c.hexDigits / 2 - 8 - c.textLength, '\0'));
  }
}

TEST(DecodeAnswer, ReadsUpToTheFirstZeroByteWithinItsBuffer) {
  EXPECT_EQ(DecodeAnswer("", kKey, kSalt), "");
  EXPECT_EQ(DecodeAnswer("A", kKey, kSalt), "");  // no whole byte: no cipher call
  EXPECT_EQ(DecodeAnswer(EncipheredHex(kKey + kSalt, "short"), kKey, kSalt), "short");

  // A plain text without a zero byte inside the 102,400 bytes ends there.
  const std::string longText(102400 + 8, 'x');
  EXPECT_EQ(DecodeAnswer(EncipheredHex(kKey + kSalt, longText), kKey, kSalt), std::string(102400, 'x'));
}

// Lower-cases a copy, so the hex digits of a reply can be sent in lower case.
std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The reply must start with the exact lower-case marker "bingo" and decipher to text beginning
// with the salt. The rest is URL-decoded: %20 and + both become spaces, and %E4%B8%AD becomes the
// UTF-8 bytes of 中. A reply with no marker leaves the answer untouched, one with the marker but
// too little hex clears it, and one with a foreign salt still writes the deciphered text.
TEST(CheckSecureReply, AcceptsOnlyAMarkedReplyThatEchoesTheSalt) {
  const std::string keyText = kKey + kSalt;
  struct Case {
    const char* name;
    std::string reply;
    bool accepted;
    std::optional<std::string> answer;  // unset: arbitrary deciphered bytes
  };
  const std::vector<Case> cases = {
      {"decoded answer", "bingo" + EncipheredHex(keyText, kSalt + "a%20+b%E4%B8%AD"), true, "a  b中"},
      {"lower-case hex", "bingo" + Lowered(EncipheredHex(keyText, kSalt + "ok")), true, "ok"},
      {"salt alone", "bingo" + EncipheredHex(keyText, kSalt), true, ""},
      {"marker alone", "bingo", false, ""},
      {"one digit", "bingoA", false, ""},
      {"no marker", "BINGO" + EncipheredHex(keyText, kSalt + "ok"), false, "untouched"},
      {"foreign salt", "bingo" + EncipheredHex(keyText, "FFFF0000ok"), false, "FFFF0000ok"},
      {"other key", "bingo" + EncipheredHex("other" + kSalt, kSalt + "ok"), false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string answer = "untouched";
    EXPECT_EQ(CheckSecureReply(c.reply, kKey, kSalt, answer), c.accepted);
    if (c.answer) {
      EXPECT_EQ(answer, *c.answer);
    }
  }
}

// PostForm answers 1 even for status 500 and appends every line to what the answer already held,
// an empty line adding nothing. Port 0 goes to the transport, and only the content-type header is
// sent. The trace on stderr is checked only off Windows.
TEST(PostForm, PostsToTheDefaultPortAndJoinsEveryLineWhateverTheStatus) {
  ScriptedTransport transport([](const FormRequest&, FormResponse& response) {
    response.status = 500;
    response.lines = {"first", "", "second"};
    return true;
  });
  std::string answer = "kept:";
  testing::internal::CaptureStderr();
  EXPECT_EQ(PostForm(transport, answer, "a=1&b=2", "/Interfaces/x.aspx", "service.example"), 1);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, "kept:firstsecond");

  ASSERT_EQ(transport.Requests().size(), 1u);
  const FormRequest& request = transport.Requests()[0];
  EXPECT_EQ(request.server, "service.example");
  EXPECT_EQ(request.port, 0);
  EXPECT_EQ(request.path, "/Interfaces/x.aspx");
  EXPECT_EQ(request.headers, std::vector<std::string>{kFormContentType});
  EXPECT_EQ(request.body, "a=1&b=2");
#if !defined(_WIN32)
  EXPECT_EQ(trace, "PostKeyInformation:end");
#endif
}

// When the transport fails, the lines it filled are not read and the answer stays empty.
TEST(PostForm, NetworkFailureGivesZero) {
  ScriptedTransport transport([](const FormRequest&, FormResponse& response) {
    response.lines = {"never read"};
    return false;
  });
  std::string answer;
  testing::internal::CaptureStderr();
  EXPECT_EQ(PostForm(transport, answer, "a=1", "/", "service.example"), 0);
  const std::string trace = testing::internal::GetCapturedStderr();
  EXPECT_EQ(answer, "");
#if !defined(_WIN32)
  EXPECT_EQ(trace, "chucuole ~!");
#endif
}

// The URL is split into host, port 8080 and the path with its query, and only the first line of
// the reply becomes the answer.
TEST(HttpPostForm, SendsBothHeadersToTheParsedUrl) {
  ScriptedTransport transport([](const FormRequest&, FormResponse& response) {
    response.status = 200;
    response.lines = {"line one", "line two"};
    return true;
  });
  std::string answer;
  EXPECT_EQ(HttpPostForm(transport, "http://service.example:8080/q.aspx?x=1", "data=AB", answer), 1);
  EXPECT_EQ(answer, "line one");
  ASSERT_EQ(transport.Requests().size(), 1u);
  const FormRequest& request = transport.Requests()[0];
  EXPECT_EQ(request.server, "service.example");
  EXPECT_EQ(request.port, 8080);
  EXPECT_EQ(request.path, "/q.aspx?x=1");
  EXPECT_EQ(request.headers, (std::vector<std::string>{kFormContentType, "Accept: */*"}));
  EXPECT_EQ(request.body, "data=AB");
}

// Status 0, 199 and 300 fail like 404, and a failed send fails even with status 200; the answer is
// written only on success.
TEST(HttpPostForm, SucceedsOnlyForA2xxStatus) {
  struct Case {
    int status;
    bool sent;
    int result;
  };
  for (const Case c : {Case{200, true, 1}, Case{299, true, 1}, Case{0, true, 0}, Case{199, true, 0}, Case{300, true, 0},
                       Case{404, true, 0}, Case{200, false, 0}}) {
    SCOPED_TRACE(testing::Message() << c.status << (c.sent ? " sent" : " failed"));
    ScriptedTransport transport([&](const FormRequest&, FormResponse& response) {
      response.status = c.status;
      response.lines = {"reply"};
      return c.sent;
    });
    std::string answer = "untouched";
    EXPECT_EQ(HttpPostForm(transport, "http://service.example/q", "", answer), c.result);
    EXPECT_EQ(answer, c.result ? "reply" : "untouched");
  }
}

TEST(HttpPostForm, RefusesATextThatIsNoHttpUrl) {
  ScriptedTransport transport([](const FormRequest&, FormResponse&) { return true; });
  std::string answer = "untouched";
  for (const char* url : {"", "service.example/q", "ftp://service.example/q"}) {
    EXPECT_EQ(HttpPostForm(transport, url, "a=1", answer), 0) << url;
  }
  EXPECT_TRUE(transport.Requests().empty());
  EXPECT_EQ(answer, "untouched");
}

// The service's side of the enciphered query: the salt from the body's wrapping, the query
// deciphered under key + salt, and a reply built by `reply` from the salt.
FormResponse ServiceReply(const FormRequest& request, const std::string& key, std::string& query,
                          const std::function<std::string(const std::string& salt)>& reply) {
  // The body's last four characters and the four after "data=" rebuild the salt, undoing the
  // wrapping shown in the first test. A second reply line is added so the tests see that only the
  // first one is read.
  const std::string& body = request.body;
  const std::string salt = body.substr(body.size() - 4) + body.substr(5, 4);
  query = DecodeAnswer(body.substr(9, body.size() - 13), key, salt);
  FormResponse response;
  response.status = 200;
  response.lines = {reply(salt), "ignored second line"};
  return response;
}

// The salt SecureQuery draws is upper-case hex, and with it the body equals EncodeFormData's
// output, so the query goes through the same wrapping. The answer is the reply's text after the
// salt, URL-decoded.
TEST(SecureQuery, PostsTheSaltedQueryAndDecodesTheAnswer) {
  std::string query;
  ScriptedTransport transport([&](const FormRequest& request, FormResponse& response) {
    response = ServiceReply(request, kKey, query, [](const std::string& salt) {
      return "bingo" + EncipheredHex(kKey + salt, salt + "user=a%20b&pass=x%2By");
    });
    return true;
  });
  std::string answer;
  EXPECT_EQ(SecureQuery(transport, "id=42", "http://service.example/Interfaces/acct.aspx", kKey, answer), 1);
  EXPECT_EQ(answer, "user=a b&pass=x+y");

  ASSERT_EQ(transport.Requests().size(), 1u);
  const FormRequest& request = transport.Requests()[0];
  EXPECT_EQ(request.path, "/Interfaces/acct.aspx");
  const std::string salt = request.body.substr(request.body.size() - 4) + request.body.substr(5, 4);
  EXPECT_EQ(salt.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(query, salt + "id=42");
  EXPECT_EQ(request.body, EncodeFormData("id=42", kKey, salt));
}

// A valid marked reply still fails on status 500, as do a reply without the marker, the marker
// alone, and text that deciphers to a salt of Z's.
TEST(SecureQuery, FailsOnARefusedOrUnmarkedOrForeignReply) {
  struct Case {
    const char* name;
    int status;
    std::function<std::string(const std::string&)> reply;
  };
  const std::vector<Case> cases = {
      {"server error", 500, [](const std::string& salt) { return "bingo" + EncipheredHex(kKey + salt, salt); }},
      {"no marker", 200, [](const std::string& salt) { return EncipheredHex(kKey + salt, salt + "x"); }},
      {"marker alone", 200, [](const std::string&) { return std::string("bingo"); }},
      {"other salt", 200, [](const std::string& salt) { return "bingo" + EncipheredHex(kKey + salt, "ZZZZZZZZx"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string query;
    // The lambda captures c by reference; it runs within the same iteration, so c is still alive
    // when it does.
    ScriptedTransport transport([&](const FormRequest& request, FormResponse& response) {
      response = ServiceReply(request, kKey, query, c.reply);
      response.status = c.status;
      return true;
    });
    std::string answer;
    EXPECT_EQ(SecureQuery(transport, "id=42", "http://service.example/q", kKey, answer), 0);
  }
}

}  // namespace
