/*
 * Plays the tool's version service for tests. ChallengeOf accepts only an exact 77-character
 * request body and recovers its 8-character challenge. AnswerVersionRequest enciphers the
 * challenge, a "code=" entry and the route's values, then shapes the result by the chosen
 * VersionAnswer. Both directions use Blowfish in ECB mode, keyed from the challenge through
 * VersionRequestKey, with ciphertext carried as hex digits.
 */
#include "tools/testservice/version_service.h"

#include <map>
#include <vector>

#include "codec/blowfish.h"
#include "codec/hex_cipher.h"
#include "services/version_request.h"

namespace testservice {
namespace {

// 5 for "data=", 4 for R1, 64 hex digits of ciphertext and 4 for R2.
constexpr std::size_t kBodyLength = 77;

CBlowfish CipherFor(const std::string& challenge) {
  const std::string key = VersionRequestKey(challenge);
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), chain);
  return cipher;
}

std::string Enciphered(const std::string& challenge, const std::string& text) {
  CBlowfish cipher = CipherFor(challenge);
  // The length counts the terminating zero, so it is enciphered too.
  return EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()) + 1,
                      CBlowfish::ECB);
}

// The challenge of a well-formed request; nothing otherwise.
std::optional<std::string> ChallengeOf(const std::string& body) {
  if (body.size() != kBodyLength || body.compare(0, 5, "data=") != 0) return std::nullopt;
  const std::string r1 = body.substr(5, 4);
  const std::string r2 = body.substr(73, 4);
  // R2 comes first: R1 "ab12" with R2 "cd34" gives the challenge "cd34ab12".
  const std::string challenge = r2 + r1;
  const std::string hex = body.substr(9, 64);
  // Only uppercase digits pass; the 64 digits decode into the 32 bytes below.
  if (hex.find_first_not_of("0123456789ABCDEF") != std::string::npos) return std::nullopt;
  CBlowfish cipher = CipherFor(challenge);
  std::vector<unsigned char> plain(32, 0);
  DecryptFromHex(cipher, hex, plain.data(), static_cast<int>(plain.size()), CBlowfish::ECB);
  const std::string expected = challenge + "toolsign=" + kToolSign;
  const std::string text(plain.begin(), plain.end());
  if (text.compare(0, expected.size(), expected) != 0) return std::nullopt;
  // Every byte after the expected text must be zero, so extra plaintext makes the request
  // ill-formed.
  for (std::size_t i = expected.size(); i < text.size(); ++i) {
    if (text[i] != '\0') return std::nullopt;
  }
  return challenge;
}

}  // namespace

std::optional<VersionAnswer> VersionAnswerNamed(std::string_view name) {
  // The keys view string literals and so stay valid for the whole run; an unknown name gives
  // nothing.
  static const std::map<std::string_view, VersionAnswer> names = {
      {"good", VersionAnswer::kGood},
      {"no-marker", VersionAnswer::kNoMarker},
      {"marker-only", VersionAnswer::kMarkerOnly},
      {"other-challenge", VersionAnswer::kOtherChallenge},
      {"code-200", VersionAnswer::kCode200},
      {"short-hex", VersionAnswer::kShortHex},
      {"long-hex", VersionAnswer::kLongHex},
      {"drop", VersionAnswer::kDrop},
  };
  const auto found = names.find(name);
  if (found == names.end()) return std::nullopt;
  return found->second;
}

std::optional<std::string> AnswerVersionRequest(const std::string& body, VersionAnswer answer,
                                                const std::string& values) {
  const std::optional<std::string> challenge = ChallengeOf(body);
  if (!challenge) return std::nullopt;
  const std::string code = answer == VersionAnswer::kCode200 ? "code=200" : "code=100";
  // Values "a=1" give "code=100&a=1"; empty values give "code=100" alone.
  const std::string list = values.empty() ? code : code + "&" + values;
  // For kOtherChallenge, the fixed challenge "0000FFFF" replaces the request's own, both as key
  // and as prefix.
  const std::string hex = Enciphered(answer == VersionAnswer::kOtherChallenge ? "0000FFFF" : *challenge,
                                     (answer == VersionAnswer::kOtherChallenge ? "0000FFFF" : *challenge) + list);
  switch (answer) {
    case VersionAnswer::kNoMarker:
      return hex;
    case VersionAnswer::kMarkerOnly:
      return std::string("bingo");
    case VersionAnswer::kShortHex:
      return "bingo" + hex.substr(0, 8);
    case VersionAnswer::kLongHex:
      return "bingo" + hex + std::string(64, 'A');
    // kGood, kOtherChallenge, kCode200 and kDrop all get the marker followed by the full
    // ciphertext here.
    default:
      return "bingo" + hex;
  }
}

}  // namespace testservice
