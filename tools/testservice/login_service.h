#pragma once
// The test service as the tool's login service: it deciphers a login query under the tool's login
// key, checks the account and password against the route's one account and answers the login or
// the refusal enciphered for the query's salt (see services/login_exchange.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testservice {

// The key the tool hands its login library (its string table).
constexpr const char* kLoginKey = "tyubnmq#&%%!#@%!@%;";

// "login-service <account> <password> <number> <name>": the one account the route knows.
struct LoginAccount {
  std::string account;
  std::string password;
  std::int32_t number = 0;
  std::string name;
};

std::optional<LoginAccount> LoginAccountOf(std::string_view value);

// "bingo" + the enciphered answer to a request body; nothing when the body is not a login query.
std::optional<std::string> AnswerLoginRequest(const std::string& body, const LoginAccount& known);

}  // namespace testservice
