#include "tools/testservice/login_service.h"

#include <charconv>
#include <sstream>

#include "codec/blowfish.h"
#include "codec/hex_cipher.h"
#include "net/form_data.h"
#include "services/login_exchange.h"

namespace testservice {
namespace {

constexpr std::size_t kSaltHalf = 4;
constexpr std::string_view kDataField = "data=";

std::string Enciphered(const std::string& key, const std::string& text) {
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), chain);
  return EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()) + 1,
                      CBlowfish::ECB);
}

}  // namespace

std::optional<LoginAccount> LoginAccountOf(std::string_view value) {
  std::istringstream words{std::string(value)};
  LoginAccount known;
  std::string number;
  if (!(words >> known.account >> known.password >> number >> known.name)) return std::nullopt;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), known.number);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return known;
}

std::optional<std::string> AnswerLoginRequest(const std::string& body, const LoginAccount& known) {
  if (body.compare(0, kDataField.size(), kDataField) != 0 || body.size() < kDataField.size() + 2 * kSaltHalf) {
    return std::nullopt;
  }
  const std::string wrapped = body.substr(kDataField.size());
  const std::string salt = wrapped.substr(wrapped.size() - kSaltHalf) + wrapped.substr(0, kSaltHalf);
  const std::string hex = wrapped.substr(kSaltHalf, wrapped.size() - 2 * kSaltHalf);
  const std::string key = std::string(kLoginKey) + salt;
  const std::string plain = DecodeAnswer(hex, std::string(kLoginKey), salt);
  if (plain.compare(0, salt.size(), salt) != 0) return std::nullopt;
  const auto query = ParseLoginQuery(plain.substr(salt.size()));
  if (!query) return std::nullopt;
  const bool good = query->first == known.account && query->second == known.password;
  const std::string text = good ? LoginAcceptedText(known.number, known.name) : LoginRefusedText();
  return "bingo" + Enciphered(key, salt + text);
}

}  // namespace testservice
