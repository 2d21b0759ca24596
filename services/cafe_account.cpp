/*
 * Fetches the café account through SecureQuery, with kCafeAccountKey and an empty text, reads
 * "account" and "psw" from the answer, and builds the panel's line from them and the labels.
 */
#include "services/cafe_account.h"

#include "net/form_post.h"
#include "services/answer_field.h"

std::optional<CafeAccount> QueryCafeAccount(FormTransport& transport, const std::string& url) {
  std::string answer;
  if (!SecureQuery(transport, "", url, kCafeAccountKey, answer)) return std::nullopt;
  return CafeAccount{GetField(answer, "account"), GetField(answer, "psw")};
}

std::string CafeAccountLine(const std::string& accountLabel, const std::string& passwordLabel,
                            const CafeAccount& account) {
  return accountLabel + account.account + "      " + passwordLabel + account.password;
}
