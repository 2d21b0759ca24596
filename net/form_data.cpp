#include "net/form_data.h"

#include <algorithm>
#include <vector>

#include "codec/hex_cipher.h"
#include "codec/service_text.h"

namespace {

constexpr int kAnswerBufferSize = 102400;
constexpr char kAnswerMarker[] = "bingo";
constexpr std::size_t kMarkerLength = sizeof kAnswerMarker - 1;

CBlowfish CipherFor(const std::string& key, const std::string& salt) {
  const std::string keyText = key + salt;
  const unsigned char chain[8] = {};
  CBlowfish cipher;
  cipher.Initialize(reinterpret_cast<const unsigned char*>(keyText.data()), static_cast<int>(keyText.size()), chain);
  return cipher;
}

}  // namespace

std::string EncodeFormData(const std::string& text, const std::string& key, const std::string& salt) {
  const std::string plain = salt + text;
  const std::string hex = EncryptToHex(CipherFor(key, salt), reinterpret_cast<const unsigned char*>(plain.c_str()),
                                       static_cast<int>(plain.size()) + 1, CBlowfish::ECB);
  // The wrapped text is plain ASCII: its ANSI form is itself.
  return "data=" + salt.substr(std::min<std::size_t>(4, salt.size())) + hex + salt.substr(0, 4);
}

std::string DecodeAnswer(const std::string& hex, const std::string& key, const std::string& salt) {
  // Less than two digits hold no byte; the cipher would refuse the empty length.
  if (hex.size() < 2) return std::string();
  std::vector<unsigned char> buffer(kAnswerBufferSize, 0);
  DecryptFromHex(CipherFor(key, salt), hex, buffer.data(), kAnswerBufferSize, CBlowfish::ECB);
  const auto end = std::find(buffer.begin(), buffer.end(), 0);
  return std::string(buffer.begin(), end);
}

bool CheckSecureReply(const std::string& reply, const std::string& key, const std::string& salt, std::string& answer) {
  if (reply.find(kAnswerMarker) == std::string::npos) return false;
  // The service puts the marker at the start of its reply.
  answer = DecodeAnswer(reply.substr(kMarkerLength), key, salt);
  if (answer.find(salt) == std::string::npos) return false;
  // It echoes the salt at the start of the deciphered text.
  answer = DecodeServiceText(std::string_view(answer).substr(std::min<std::size_t>(8, answer.size())));
  return true;
}
