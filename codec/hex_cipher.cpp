#include "codec/hex_cipher.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

// `length` rounded up to whole blocks; -1, which the cipher refuses, when that passes int.
int RoundUpToBlocks(long long length) {
  const long long rounded = (length + 7) / 8 * 8;
  return rounded > INT_MAX ? -1 : static_cast<int>(rounded);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Converts `count` pairs of digits; false when a zero character ends the text first.
bool ReadHexBytes(std::string_view hex, unsigned char* buffer, int count) {
  for (int i = 0; i < count; ++i) {
    const char high = hex[2 * static_cast<std::size_t>(i)];
    const char low = hex[2 * static_cast<std::size_t>(i) + 1];
    if (high == '\0' || low == '\0') return false;
    const int h = HexValue(high);
    const int l = HexValue(low);
    if (h >= 0 && l >= 0) buffer[i] = static_cast<unsigned char>(h << 4 | l);
  }
  return true;
}

}  // namespace

std::string EncryptToHex(const CBlowfish& cipher, const unsigned char* input, int length, int mode) {
  const int padded = RoundUpToBlocks(length);
  std::vector<unsigned char> block(static_cast<std::size_t>(std::max(padded, 0)));
  if (padded > 0) std::memcpy(block.data(), input, static_cast<std::size_t>(length));
  cipher.Encrypt(block.data(), block.data(), padded, mode);

  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string hex;
  hex.reserve(2 * block.size());
  for (unsigned char byte : block) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0x0F];
  }
  return hex;
}

void DecryptFromHex(const CBlowfish& cipher, std::string_view hex, unsigned char* buffer, int size, int mode) {
  const int count = static_cast<int>(std::min<long long>(size, static_cast<long long>(hex.size() / 2)));
  if (!ReadHexBytes(hex, buffer, count)) return;
  const int rounded = RoundUpToBlocks(count);
  if (size <= 0 || rounded <= size) return cipher.Decrypt(buffer, rounded, mode);  // throws when empty

  // The last block passes the end of the buffer: decipher a copy padded with zero bytes.
  std::vector<unsigned char> padded(static_cast<std::size_t>(rounded));
  std::memcpy(padded.data(), buffer, static_cast<std::size_t>(size));
  cipher.Decrypt(padded.data(), rounded, mode);
  std::memcpy(buffer, padded.data(), static_cast<std::size_t>(size));
}
