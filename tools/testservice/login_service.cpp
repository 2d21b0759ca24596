/*
 * LoginAccountOf reads the route's four words, and the number must be a whole decimal int32.
 * AnswerLoginRequest reads the query under kLoginKey, takes the account and password from
 * ParseLoginQuery, and answers through SecureReply with the query's own salt.
 */
#include "tools/testservice/login_service.h"

#include <charconv>
#include <sstream>

#include "services/login_exchange.h"
#include "tools/testservice/secure_service.h"

namespace testservice {

std::optional<LoginAccount> LoginAccountOf(std::string_view value) {
  std::istringstream words{std::string(value)};
  LoginAccount known;
  std::string number;
  // Each field is one whitespace-free word. Words after the fourth are ignored.
  if (!(words >> known.account >> known.password >> number >> known.name)) return std::nullopt;
  // The signed conversion accepts a leading minus and refuses values outside int32.
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), known.number);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return known;
}

std::optional<std::string> AnswerLoginRequest(const std::string& body, const LoginAccount& known) {
  const std::optional<SecureQueryText> request = ReadSecureQuery(body, kLoginKey);
  if (!request) return std::nullopt;
  const auto query = ParseLoginQuery(request->text);
  if (!query) return std::nullopt;
  const bool good = query->first == known.account && query->second == known.password;
  return SecureReply(kLoginKey, request->salt, good ? LoginAcceptedText(known.number, known.name) : LoginRefusedText());
}

}  // namespace testservice
