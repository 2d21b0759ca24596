/*
 * The body is "data=" followed by a wrapped text. The salt is the wrapped text's last 4 characters
 * followed by its first 4, and the hex between them is decoded with the key and that salt. The
 * plain text must begin with the salt, and what follows the salt is the query. SecureReply
 * enciphers the salt plus the answer under the key plus the salt and puts "bingo" in front.
 */
#include "tools/testservice/secure_service.h"

#include <string_view>

#include "codec/blowfish.h"
#include "codec/hex_cipher.h"
#include "net/form_data.h"

namespace testservice {
namespace {

constexpr std::size_t kSaltHalf = 4;
constexpr std::string_view kDataField = "data=";

}  // namespace

std::optional<SecureQueryText> ReadSecureQuery(const std::string& body, const std::string& key) {
  // The length check guarantees the 8 salt characters, so the substr calls below stay within the
  // text.
  if (body.compare(0, kDataField.size(), kDataField) != 0 || body.size() < kDataField.size() + 2 * kSaltHalf) {
    return std::nullopt;
  }
  const std::string wrapped = body.substr(kDataField.size());
  // For example, a wrapped text of "ABCD" + hex + "WXYZ" gives the salt "WXYZABCD".
  const std::string salt = wrapped.substr(wrapped.size() - kSaltHalf) + wrapped.substr(0, kSaltHalf);
  const std::string hex = wrapped.substr(kSaltHalf, wrapped.size() - 2 * kSaltHalf);
  const std::string plain = DecodeAnswer(hex, key, salt);
  // A wrong key or salt gives a text without the salt in front, which is refused.
  if (plain.compare(0, salt.size(), salt) != 0) return std::nullopt;
  return SecureQueryText{salt, plain.substr(salt.size())};
}

std::string SecureReply(const std::string& key, const std::string& salt, const std::string& text) {
  const std::string saltedKey = key + salt;
  const std::string plain = salt + text;
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(saltedKey.data()), static_cast<int>(saltedKey.size()),
                    chain);
  return "bingo" + EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(plain.c_str()),
                                static_cast<int>(plain.size()) + 1, CBlowfish::ECB);
}

std::optional<std::string> AnswerSecureRequest(const std::string& body, const std::string& key,
                                               const std::string& answer) {
  const std::optional<SecureQueryText> query = ReadSecureQuery(body, key);
  if (!query) return std::nullopt;
  return SecureReply(key, query->salt, answer);
}

}  // namespace testservice
