// Hex ciphertext from the data file and the web service is outside input: any text, any buffer
// size and mode must decipher without touching memory outside the buffer (the buffer is sized
// exactly, so the address sanitizer sees any stray write). A text of whole blocks of valid
// digits must encipher back to itself.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "codec/hex_cipher.h"

namespace {

const CBlowfish& Cipher() {
  static const CBlowfish cipher = [] {
    const unsigned char key[] = "Tavrix fuzz key";
    const unsigned char chain[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    CBlowfish c;
    c.Initialize(key, sizeof key - 1, chain);
    return c;
  }();
  return cipher;
}

bool IsHexText(std::string_view text) {
  return text.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos;
}

std::string Upper(std::string_view text) {
  std::string s(text);
  for (char& c : s) {
    if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Layout: buffer size, mode, hex text.
  if (size < 2) return 0;
  const int bufferSize = data[0] % 80;
  const int mode = static_cast<std::int8_t>(data[1]);
  const std::string_view hex(reinterpret_cast<const char*>(data + 2), size - 2);
  const int count = std::min(bufferSize, static_cast<int>(hex.size() / 2));

  std::vector<unsigned char> buffer(static_cast<std::size_t>(bufferSize), 0);
  try {
    DecryptFromHex(Cipher(), hex, buffer.data(), bufferSize, mode);
  } catch (const std::runtime_error&) {
    if (count != 0) std::abort();
    return 0;
  }
  if (count == 0) std::abort();

  const std::string_view used = hex.substr(0, 2 * static_cast<std::size_t>(count));
  if (count % 8 == 0 && IsHexText(used)) {
    if (EncryptToHex(Cipher(), buffer.data(), count, mode) != Upper(used)) std::abort();
  }
  return 0;
}
