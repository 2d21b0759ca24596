#pragma once
// The service side of an enciphered query: the query's salt and text read from its "data=" body
// under the service's key, and the answer enciphered for that salt behind "bingo".
#include <optional>
#include <string>

namespace testservice {

struct SecureQueryText {
  std::string salt;
  std::string text;
};

// The salt and text of a query body; nothing when the body is not a query enciphered under `key`.
std::optional<SecureQueryText> ReadSecureQuery(const std::string& body, const std::string& key);

// "bingo" + the answer text enciphered for the query's salt.
std::string SecureReply(const std::string& key, const std::string& salt, const std::string& text);

// "secure-service <key>": the route's body is the answer to any query under that key.
std::optional<std::string> AnswerSecureRequest(const std::string& body, const std::string& key,
                                               const std::string& answer);

}  // namespace testservice
