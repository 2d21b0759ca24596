/*
 * Builds one enciphered version request from two random pieces and posts it. The answer is then
 * deciphered and checked under the same challenge and key.
 */
#include "services/version_request.h"

#include "base/debug_trace.h"
#include "base/site.h"
#include "codec/hex_cipher.h"
#include "codec/random_text.h"
#include "codec/url_codec.h"
#include "net/form_post.h"

std::string VersionChallenge(const std::string& r1, const std::string& r2) { return r2 + r1; }

std::string VersionRequestKey(const std::string& challenge) { return kVersionKey + challenge; }

std::string VersionRequestBody(const std::string& r1, const std::string& r2) {
  const std::string challenge = VersionChallenge(r1, r2);
  const std::string plain = challenge + "toolsign=" + UrlEncodeText(kToolSign);
  const std::string key = VersionRequestKey(challenge);
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), chain);
  // The size plus one enciphers the string's terminating zero byte as well.
  const std::string hex = EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(plain.c_str()),
                                       static_cast<int>(plain.size()) + 1, CBlowfish::ECB);
  // With R1 "1234" and R2 "5678", the challenge is "56781234" and the body is "data=1234", then
  // the hex text, then "5678".
  return "data=" + r1 + hex + r2;
}

bool RequestToolVersion(FormTransport& transport, ToolVersion& version) {
  const std::string r1 = RandomNumberText(4, true);
  const std::string r2 = RandomNumberText(4, true);
  // The challenge is derived again from the same pieces, so the key and the echo checked in the
  // answer match those used in the body.
  const std::string challenge = VersionChallenge(r1, r2);

  std::string answer;
  if (!PostForm(transport, answer, VersionRequestBody(r1, r2), kVersionServicePath, kSiteHost)) return false;
  std::string plain;
  if (!DecipherVersionAnswer(answer, VersionRequestKey(challenge), plain)) return false;
  DebugTrace("TEST  : %s", plain.c_str());
  return ReadVersionValues(plain, challenge, version);
}
