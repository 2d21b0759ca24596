#pragma once
// The café client's account and password, fetched from the tool's web service with an enciphered
// query of no text. The password is shown to the player and goes nowhere else: no trace, no file.
#include <optional>
#include <string>

#include "net/form_transport.h"

constexpr const char* kCafeAccountPath = "/Interface/ZirUveInfo.aspx";
constexpr const char* kCafeAccountKey = "pqmtrwkzoy-#hjkl";

struct CafeAccount {
  std::string account;
  std::string password;
};

// The account of the service's answer at `url` ("account" and "psw", each empty when missing);
// nothing when the query failed.
std::optional<CafeAccount> QueryCafeAccount(FormTransport& transport, const std::string& url);

// The line the panel draws: "账号：" + account + six spaces + "密码：" + password, with the labels given.
std::string CafeAccountLine(const std::string& accountLabel, const std::string& passwordLabel,
                            const CafeAccount& account);
