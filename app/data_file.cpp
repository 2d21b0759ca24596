/*
 * Reads one INI entry as hex text and deciphers it with Blowfish in ECB mode under the given key,
 * returning the plain bytes up to the first zero.
 */
#include "app/data_file.h"

#include <vector>

#include "codec/blowfish.h"
#include "codec/hex_cipher.h"
#include "platform/profile_file.h"

namespace {

constexpr int kPlainBuffer = 102400;

}  // namespace

std::string GetEncryptedProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue, const std::string& cipherKey,
                                      const std::string& filePath) {
  const std::string hex = platform::ReadProfileText(section, entry, "", filePath);
  if (hex.empty()) return defaultValue;
  // A value too short for one hex byte, or a missing key, gives an empty text rather than the
  // default.
  if (hex.size() < 2 || cipherKey.empty()) return "";
  CBlowfish cipher;
  // The zero chain only fills Initialize's parameter; ECB does not chain blocks.
  const unsigned char chain[8] = {};
  cipher.Initialize(reinterpret_cast<const unsigned char*>(cipherKey.data()), static_cast<int>(cipherKey.size()),
                    chain);
  std::vector<unsigned char> plain(kPlainBuffer, 0);
  DecryptFromHex(cipher, hex, plain.data(), kPlainBuffer, CBlowfish::ECB);
  return std::string(reinterpret_cast<const char*>(plain.data()));
}
