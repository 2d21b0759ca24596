// Signatures made by the minisign command: the publisher's "ED" and "Ed" signatures by a trusted
// key verify for the build and name they were made for; a changed file, another key (also one that
// claims a trusted key's id), an edited trusted comment, another name or build, and whatever is not
// a minisign signature are each refused and named.
#include <gtest/gtest.h>
#include <sodium.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "signing/minisign_format.h"
#include "signing/signature_check.h"
#include "signing/trusted_keys.h"
#include "tests/temp_dir.h"
#include "tests/test_signing.h"

// Lets gtest print a SignatureCheck as its SignatureCheckName text in failure messages, instead of
// as a bare number.
void PrintTo(SignatureCheck check, std::ostream* out) { *out << SignatureCheckName(check); }

namespace {

constexpr unsigned kBuild = 10012;
// kName is also the name of the signed file in the fixture, so Check's default arguments match
// what Sign puts in the trusted comment.
const std::string kName = "Tavrix-1.2.0.10012-win64.zip";

// Splits on '\n' and drops the separators. A last line without a newline is kept, and a trailing
// newline adds no empty entry: "a\nb" and "a\nb\n" both give {"a", "b"}. A '\r' stays at the end
// of its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// Appends end after every line, the last one included.
std::string Joined(const std::vector<std::string>& lines, const std::string& end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// A buffer as long as the Base64 text is always large enough, because decoding shrinks the data. A
// failure is recorded through EXPECT_EQ, and the bytes decoded up to that point are returned.
std::string Decoded(const std::string& line) {
  std::string bytes(line.size(), '\0');
  std::size_t size = 0;
  EXPECT_EQ(sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), line.data(), line.size(),
                              nullptr, &size, nullptr, sodium_base64_VARIANT_ORIGINAL),
            0);
  bytes.resize(size);
  return bytes;
}

std::string Encoded(const std::string& bytes) {
  std::string line(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(line.data(), line.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  // sodium_base64_ENCODED_LEN counts a terminating NUL, which this resize removes.
  line.resize(line.size() - 1);
  return line;
}

class SignatureCheckTest : public testing::Test {
 protected:
  SignatureCheckTest() {
    // sodium_init must run before any other libsodium call. It returns 1 when libsodium is already
    // initialised, hence the >= 0 check.
    EXPECT_GE(sodium_init(), 0);
    WriteBytes(file_, std::string(200000, 'r') + "the release");
  }

  // The file signed with the build's test key for the build and name; the signature's text.
  std::string Sign(const std::string& comment, bool legacy = false) {
    // legacy selects the "Ed" form, which the test below checks is not prehashed. The signature is
    // written to signature_, which replaces any earlier one.
    EXPECT_TRUE(SignFile(BuildTestKeyPair().secretKey, file_, signature_, comment, legacy));
    return ReadBytes(signature_).value_or("");
  }
  SignatureCheck Check(unsigned build = kBuild, const std::string& name = kName) {
    return CheckSignature(file_, signature_, build, name, TrustedKeys());
  }

  // dir_ is declared before file_ and signature_, so it is constructed before their initialisers
  // call dir_.File.
  TempDir dir_;
  std::string file_ = dir_.File(kName);
  std::string signature_ = dir_.File(kName + ".sig");
};

TEST_F(SignatureCheckTest, ThePublishersSignaturesVerify) {
  for (const bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "Ed" : "ED");
    const auto parsed = ParseSignature(Sign(SignedComment(kBuild, kName), legacy));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->prehashed, !legacy);
    // The trusted comment has the form "tavrix <build> <name>".
    EXPECT_EQ(parsed->trustedComment, "tavrix 10012 " + kName);
    EXPECT_EQ(Check(), SignatureCheck::kGood);
  }
}

TEST_F(SignatureCheckTest, SignaturesForAnotherPlaceAreRefused) {
  struct Case {
    const char* what;
    std::string comment;
    unsigned build;
    std::string name;
    SignatureCheck check;
  };
  // The build must match exactly, so both 10011 and 10013 are refused. The name is compared
  // case-sensitively. A trusted comment not in the form "tavrix <digits> <name>" gives kWrongName,
  // as in the missing-build, signed-build and trailing-text rows.
  const Case cases[] = {
      {"an older build replayed", SignedComment(10011, kName), kBuild, kName, SignatureCheck::kWrongBuild},
      {"a newer build than offered", SignedComment(10013, kName), kBuild, kName, SignatureCheck::kWrongBuild},
      {"the updater as the release", SignedComment(kBuild, "tavroUpdateTool.exe"), kBuild, kName,
       SignatureCheck::kWrongName},
      {"a name that differs in case", SignedComment(kBuild, "tavrix-1.2.0.10012-win64.zip"), kBuild, kName,
       SignatureCheck::kWrongName},
      {"minisign's own comment", "timestamp:1700000000\tfile:" + kName, kBuild, kName, SignatureCheck::kWrongName},
      {"no build", "tavrix " + kName, kBuild, kName, SignatureCheck::kWrongName},
      {"a build with a sign", "tavrix +10012 " + kName, kBuild, kName, SignatureCheck::kWrongName},
      {"a name with more", SignedComment(kBuild, kName + " extra"), kBuild, kName, SignatureCheck::kWrongName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Sign(c.comment);
    EXPECT_EQ(Check(c.build, c.name), c.check);
  }
}

TEST_F(SignatureCheckTest, ForgeriesAreRefused) {
  TempDir other;
  // The stranger's key pair is made in its own TempDir, so it is not one of TrustedKeys.
  const std::optional<TestKeyPair> stranger = MakeKeyPair(other.Prefix());
  ASSERT_TRUE(stranger);
  const MinisignKeyId trustedId = ParsePublicKey(ReadBytes(BuildTestKeyPair().publicKey).value_or(""))->keyId;
  struct Case {
    const char* what;
    std::function<void()> forge;
    SignatureCheck check;
  };
  const Case cases[] = {
      {"a changed file (ED)",
       [&] {
         Sign(SignedComment(kBuild, kName));
         WriteBytes(file_, std::string(200000, 'r') + "the relEase");
       },
       SignatureCheck::kBadSignature},
      {"a changed file (Ed)",
       [&] {
         Sign(SignedComment(kBuild, kName), true);
         WriteBytes(file_, std::string(200000, 'r') + "the release!");
       },
       SignatureCheck::kBadSignature},
      {"the file gone",
       [&] {
         Sign(SignedComment(kBuild, kName));
         // A missing file is reported as kBadSignature, not as kUnsigned.
         std::remove(file_.c_str());
       },
       SignatureCheck::kBadSignature},
      {"another key",
       [&] { ASSERT_TRUE(SignFile(stranger->secretKey, file_, signature_, SignedComment(kBuild, kName))); },
       SignatureCheck::kUnknownKey},
      {"another key claiming the trusted key's id",
       [&] {
         ASSERT_TRUE(SignFile(stranger->secretKey, file_, signature_, SignedComment(kBuild, kName)));
         std::vector<std::string> lines = Lines(ReadBytes(signature_).value_or(""));
         std::string raw = Decoded(lines[1]);
         raw.replace(2, 8, reinterpret_cast<const char*>(trustedId.data()), 8);
         lines[1] = Encoded(raw);
         WriteBytes(signature_, Joined(lines));
       },
       SignatureCheck::kBadSignature},
      {"the trusted comment edited to a newer build",
       [&] {
         std::vector<std::string> lines = Lines(Sign(SignedComment(10011, kName)));
         lines[2] = "trusted comment: " + SignedComment(kBuild, kName);
         WriteBytes(signature_, Joined(lines));
       },
       SignatureCheck::kBadSignature},
      {"no signature", [&] { std::remove(signature_.c_str()); }, SignatureCheck::kUnsigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The file is rewritten before each case because earlier cases change or delete it.
    WriteBytes(file_, std::string(200000, 'r') + "the release");
    c.forge();
    EXPECT_EQ(Check(), c.check);
  }
}

// Variations of a good signature file's text: line ends and blank lines are taken; anything else
// that is not minisign's format is refused, and refused as malformed by the check.
TEST_F(SignatureCheckTest, OnlyMinisignsFormatIsRead) {
  const std::vector<std::string> good = Lines(Sign(SignedComment(kBuild, kName)));
  // The four lines are the untrusted comment, the signature, the trusted comment and the global
  // signature.
  ASSERT_EQ(good.size(), 4u);
  const auto with = [&](std::size_t index, const std::string& line) {
    std::vector<std::string> lines = good;
    lines[index] = line;
    return Joined(lines);
  };
  std::string algorithm = Decoded(good[1]);
  // Changing byte 1 of the decoded signature line gives an algorithm the parser does not know.
  algorithm[1] = 'x';
  struct Case {
    const char* what;
    std::string text;
    bool read;
  };
  const Case cases[] = {
      {"as written", Joined(good), true},
      {"CRLF line ends", Joined(good, "\r\n"), true},
      {"no end after the last line", Joined(good).substr(0, Joined(good).size() - 1), true},
      {"blank lines after it", Joined(good) + "\n\r\n\n", true},
      {"empty", "", false},
      {"three lines", Joined({good[0], good[1], good[2]}), false},
      {"a fifth line", Joined(good) + "more\n", false},
      {"no untrusted comment prefix", with(0, "comment: x"), false},
      {"no trusted comment prefix", with(2, good[2].substr(1)), false},
      {"a signature cut short", with(1, good[1].substr(0, good[1].size() - 4)), false},
      {"a signature too long", with(1, good[1] + "AAAA"), false},
      {"a signature not Base64", with(1, std::string(good[1].size(), '*')), false},
      {"a global signature cut short", with(3, good[3].substr(0, good[3].size() - 4)), false},
      {"an unknown algorithm", with(1, Encoded(algorithm)), false},
      {"a public key instead", ReadBytes(BuildTestKeyPair().publicKey).value_or(""), false},
      {"binary bytes", std::string("\0\xFF\n\x80\n\n\n", 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ParseSignature(c.text).has_value(), c.read);
    WriteBytes(signature_, c.text);
    // Parsing and checking agree: each text the parser reads checks as kGood, and each text it
    // refuses checks as kMalformed.
    EXPECT_EQ(Check(), c.read ? SignatureCheck::kGood : SignatureCheck::kMalformed);
  }
  // The row with blank lines after the signature shows that blank lines alone are accepted. The
  // kMalformed result here therefore follows from the file's size.
  WriteBytes(signature_, Joined(good) + std::string(5000, '\n'));
  EXPECT_EQ(Check(), SignatureCheck::kMalformed) << "a signature file far larger than minisign writes";
}

// The keys compiled in: the publisher's from the repository and, in a test build, the test key.
TEST(TrustedKeysTest, ArePublishersAndTheTestKey) {
  const std::vector<MinisignPublicKey>& keys = TrustedKeys();
  for (const std::string& path :
       {MachinePath(TAVRIX_SOURCE_DIR "/packaging/release-signing.pub"), BuildTestKeyPair().publicKey}) {
    SCOPED_TRACE(path);
    const auto key = ParsePublicKey(ReadBytes(path).value_or(""));
    ASSERT_TRUE(key);
    // A key counts as present only when both its id and its key bytes match.
    EXPECT_TRUE(std::any_of(keys.begin(), keys.end(),
                            [&](const MinisignPublicKey& k) { return k.keyId == key->keyId && k.key == key->key; }));
  }
  std::string pub = ReadBytes(BuildTestKeyPair().publicKey).value_or("");
  // Without the comment line, or with a third line appended, the public key text is refused.
  EXPECT_FALSE(ParsePublicKey(pub.substr(pub.find('\n') + 1))) << "the comment line belongs to the format";
  EXPECT_FALSE(ParsePublicKey(pub + "RWQ\n"));
}

#if !defined(_WIN32)
// The publisher's signing command names the file's own name and the build; it refuses a build
// that is not a number.
TEST_F(SignatureCheckTest, SignReleaseSignsForTheFilesNameAndBuild) {
  const std::string command =
      "bash " TAVRIX_SOURCE_DIR "/scripts/sign-release '" + BuildTestKeyPair().secretKey + "' '" + file_ + "' ";
  // Output is discarded and only the exit status is checked.
  ASSERT_EQ(std::system((command + "10012 >/dev/null").c_str()), 0);
  EXPECT_EQ(Check(), SignatureCheck::kGood);
  EXPECT_EQ(Check(10012, "tavroUpdateTool.exe"), SignatureCheck::kWrongName);
  // The signature is removed first, so a run that refuses the build shows up as kUnsigned.
  std::remove(signature_.c_str());
  EXPECT_NE(std::system((command + "10012x 2>/dev/null").c_str()), 0);
  EXPECT_EQ(Check(), SignatureCheck::kUnsigned);
}
#endif

TEST(SignedFileNameTest, IsTheAddresssLastPathComponent) {
  // The query and fragment are ignored, so the slashes inside them are not taken as path
  // separators. A trailing slash gives "", and text without a slash is returned whole.
  const std::pair<const char*, const char*> cases[] = {
      {"http://www.tavrix.example/down/Tavrix-1.2.0.10012-win64.zip", "Tavrix-1.2.0.10012-win64.zip"},
      {"www.tavrix.example/down/tavroUpdateTool.exe", "tavroUpdateTool.exe"},
      {"http://www.tavrix.example/get/tavroUpdateTool.exe?from=a/b#c/d", "tavroUpdateTool.exe"},
      {"http://www.tavrix.example/down/", ""},
      {"tavroUpdateTool.exe", "tavroUpdateTool.exe"},
  };
  for (const auto& [url, name] : cases) EXPECT_EQ(SignedFileName(url), name) << url;
}

}  // namespace
