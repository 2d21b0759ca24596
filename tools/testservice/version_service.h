#pragma once
// The test service as the tool's version service: it checks a version request exactly and answers
// the route's value list enciphered under the request's challenge, or answers badly on purpose.
#include <optional>
#include <string>
#include <string_view>

namespace testservice {

// How the answer goes wrong, if at all.
enum class VersionAnswer {
  kGood,            // "bingo" + the enciphered challenge, "code=100" and the values
  kNoMarker,        // the ciphertext without "bingo"
  kMarkerOnly,      // "bingo" alone
  kOtherChallenge,  // enciphered for another challenge
  kCode200,         // "code=200" instead of 100
  kShortHex,        // the ciphertext cut to its first 8 digits
  kLongHex,         // the ciphertext followed by 64 more digits
  kDrop,            // no answer: the connection is closed once the request is read
};

std::optional<VersionAnswer> VersionAnswerNamed(std::string_view name);

// The answer to a request body; nothing when the body is not a well-formed version request
// (77 characters: "data=", R1, the ciphertext of the challenge R2 R1 followed by
// "toolsign=speedmorla" and zero bytes, R2). A kDrop route is never answered: the service closes
// the connection instead.
std::optional<std::string> AnswerVersionRequest(const std::string& body, VersionAnswer answer,
                                                const std::string& values);

}  // namespace testservice
