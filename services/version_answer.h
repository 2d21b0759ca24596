#pragma once
// The version service's answer: the marker, the enciphered plain text that echoes the request's
// challenge, and its list of named values.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The newest tool and updater as the service names them.
struct ToolVersion {
  std::string softVer;
  std::string softDownUrl;
  std::string softHandworkDownUrl;
  std::string updSoftVer;
  std::string updSoftDownUrl;
  std::string softUpDesc;
  std::string softUpDate;
  std::string softSha256;  // the release's SHA-256 digest, when the service names one
};

using ValueList = std::vector<std::pair<std::string, std::string>>;

// name=value items joined by "&"; names as they stand, values URL-decoded.
ValueList ParseValueList(std::string_view text);

// The first value of `name`; empty when the name does not occur.
std::string ValueOf(const ValueList& values, std::string_view name);

// "bingo" in any case, then hex ciphertext under `requestKey`: true with its plain text (up to
// the first zero byte, at most 4,096 bytes). False when the marker or the ciphertext is missing.
bool DecipherVersionAnswer(const std::string& answer, const std::string& requestKey, std::string& plain);

// The plain text must start with `challenge` and go on with a value list whose "code" is "100".
bool ReadVersionValues(const std::string& plain, const std::string& challenge, ToolVersion& version);
