// Answers of the web service are outside input: any reply must pass through the checks of the
// enciphered query and of the version request without a stray read, and any value list must
// split within its text. A reply built the service's way from the input must be accepted with
// the input's decoded text, and the version answer exactly when its "code" is "100".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codec/hex_cipher.h"
#include "codec/service_text.h"
#include "net/form_data.h"
#include "services/version_answer.h"

namespace {

const std::string kKey = "zxcv#^!hgf517@(";
const std::string kSalt = "0123ABCD";
const std::string kRequestKey = kKey + kSalt;

void Check(bool condition) {
  if (!condition) std::abort();
}

std::string EncipheredHex(const std::string& key, const std::string& text) {
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()), chain);
  return EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(text.c_str()), static_cast<int>(text.size()) + 1,
                      CBlowfish::ECB);
}

void CheckValueList(std::string_view text) {
  std::size_t total = 0;
  for (const auto& [name, value] : ParseValueList(text)) {
    Check(name.find('=') == std::string::npos);
    total += name.size() + value.size();
  }
  Check(total <= text.size());
}

void CheckRawReply(const std::string& reply) {
  std::string answer;
  CheckSecureReply(reply, kKey, kSalt, answer);

  std::string plain;
  if (!DecipherVersionAnswer(reply, kRequestKey, plain)) return;
  Check(plain.size() <= 4096 && plain.find('\0') == std::string::npos);
  ToolVersion version;
  if (ReadVersionValues(plain, kSalt, version)) {
    Check(plain.compare(0, 8, kSalt) == 0);
    Check(ValueOf(ParseValueList(std::string_view(plain).substr(8)), "code") == "100");
  }
}

void CheckServiceReply(const std::string& text) {
  std::string answer;
  Check(CheckSecureReply("bingo" + EncipheredHex(kKey + kSalt, kSalt + text), kKey, kSalt, answer));
  Check(answer == DecodeServiceText(text));

  std::string plain;
  Check(DecipherVersionAnswer("BiNgO" + EncipheredHex(kRequestKey, kSalt + text), kRequestKey, plain));
  Check(plain == kSalt + text);
  ToolVersion version;
  const bool accepted = !text.empty() && ValueOf(ParseValueList(text), "code") == "100";
  Check(ReadVersionValues(plain, kSalt, version) == accepted);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  CheckValueList(input);
  CheckRawReply(input);
  // The service's texts end at their first zero byte.
  if (input.size() <= 4000) CheckServiceReply(input.substr(0, input.find('\0')));
  return 0;
}
