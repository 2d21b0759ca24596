/*
 * Turns the version service's answer into a ToolVersion. DecipherVersionAnswer strips the marker,
 * in any case, and deciphers the hex text with the request key. ReadVersionValues then checks the
 * echoed challenge and reads the named values through ParseValueList and ValueOf. The ToolVersion
 * is filled only when both steps succeed.
 */
#include "services/version_answer.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "codec/hex_cipher.h"
#include "codec/url_codec.h"

namespace {

constexpr int kPlainBufferSize = 4096;
constexpr std::string_view kAnswerMarker = "bingo";
constexpr std::size_t kChallengeLength = 8;

bool StartsWithMarker(const std::string& answer) {
  if (answer.size() < kAnswerMarker.size()) return false;
  // Each answer byte is lower-cased before the comparison, so "BINGO..." matches too.
  return std::equal(kAnswerMarker.begin(), kAnswerMarker.end(), answer.begin(),
                    [](char m, char c) { return m == std::tolower(static_cast<unsigned char>(c)); });
}

}  // namespace

ValueList ParseValueList(std::string_view text) {
  ValueList values;
  std::string_view rest = text;
  while (!rest.empty()) {
    std::string name;
    const std::size_t equals = rest.find('=');
    // An item without "=" gets an empty name and its whole text as value: "a=1&b" gives ("a","1")
    // then ("","b"). A value may hold "=", as in "a=x=y".
    if (equals != std::string_view::npos) {
      name = rest.substr(0, equals);
      rest.remove_prefix(equals + 1);
    }
    const std::size_t amp = rest.find('&');
    const std::string_view value = rest.substr(0, amp);
    rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    values.emplace_back(std::move(name), UrlDecodeText(std::string(value)));
  }
  return values;
}

std::string ValueOf(const ValueList& values, std::string_view name) {
  for (const auto& [itemName, value] : values) {
    // The first match wins, so a repeated name keeps its first value.
    if (itemName == name) return value;
  }
  return std::string();
}

bool DecipherVersionAnswer(const std::string& answer, const std::string& requestKey, std::string& plain) {
  if (!StartsWithMarker(answer)) return false;
  const std::string_view hex = std::string_view(answer).substr(kAnswerMarker.size());
  // Less than two digits hold no byte of ciphertext.
  if (hex.size() < 2) return false;

  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(requestKey.data()), static_cast<int>(requestKey.size()),
                    chain);
  std::vector<unsigned char> buffer(kPlainBufferSize, 0);
  DecryptFromHex(cipher, hex, buffer.data(), kPlainBufferSize, CBlowfish::ECB);
  // The buffer starts zeroed, so the plain text ends at the first zero byte or after 4,096 bytes.
  plain.assign(buffer.begin(), std::find(buffer.begin(), buffer.end(), 0));
  return true;
}

bool ReadVersionValues(const std::string& plain, const std::string& challenge, ToolVersion& version) {
  if (plain.compare(0, kChallengeLength, challenge) != 0) return false;
  // min keeps substr in range when the plain text is shorter than the challenge.
  const std::string_view list = std::string_view(plain).substr(std::min(kChallengeLength, plain.size()));
  if (list.empty()) return false;

  const ValueList values = ParseValueList(list);
  // The fields are written only after "code" is "100". A name that does not occur leaves its field
  // empty.
  if (ValueOf(values, "code") != "100") return false;
  version.softVer = ValueOf(values, "softVer");
  version.softDownUrl = ValueOf(values, "softDownUrl");
  version.softHandworkDownUrl = ValueOf(values, "softHandworkDownUrl");
  version.updSoftVer = ValueOf(values, "updSoftVer");
  version.updSoftDownUrl = ValueOf(values, "updSoftDownUrl");
  version.softUpDesc = ValueOf(values, "softUpDesc");
  version.softUpDate = ValueOf(values, "softUpDate");
  version.softSha256 = ValueOf(values, "softSha256");
  return true;
}
