#include "base/data_file.h"

#include <algorithm>
#include <vector>

#include "codec/hex_cipher.h"
#include "platform/profile_file.h"

namespace {

// The deciphered text never passes this many bytes.
constexpr int kPlainBufferSize = 102400;

}  // namespace

std::string GetEncryptedProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue, const std::string& cipherKey,
                                      const std::string& filePath) {
  const std::string hex = platform::ReadProfileText(section, entry, "", filePath);
  // A single digit holds no byte and an empty key no cipher: nothing to decipher.
  if (hex.size() < 2 || cipherKey.empty()) return defaultValue;

  CBlowfish cipher;
  const unsigned char chain[8] = {};
  cipher.Initialize(reinterpret_cast<const unsigned char*>(cipherKey.data()), static_cast<int>(cipherKey.size()),
                    chain);
  std::vector<unsigned char> plain(kPlainBufferSize, 0);
  DecryptFromHex(cipher, hex, plain.data(), kPlainBufferSize, CBlowfish::ECB);
  const auto end = std::find(plain.begin(), plain.end(), 0);
  return std::string(plain.begin(), end);
}
