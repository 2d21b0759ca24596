/*
 * Makes short random texts by seeding a fresh MSVCRT-style generator on every call.
 * RandomNumberText mixes the time with the shared call counter and keeps one draw. RandomHexText
 * seeds with the time alone and draws once per character.
 */
#include "codec/random_text.h"

#include <cstdio>
#include <ctime>

std::atomic<std::uint32_t> g_nRandomSeedCounter{1};

namespace {

// MSVCRT's srand/rand: a 32-bit linear congruential state, 15 bits out per draw.
class CrtRandom {
 public:
  explicit CrtRandom(std::uint32_t seed) : state_(seed) {}
  unsigned Next() {
    // These are the C runtime's rand constants, and unsigned arithmetic wraps at 2^32. Bits 16 to
    // 30 are the output, so each draw is 0 to 32767.
    state_ = state_ * 214013u + 2531011u;
    return (state_ >> 16) & 0x7FFF;
  }

 private:
  std::uint32_t state_;
};

std::uint32_t NowSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace

std::string RandomNumberText(int digits, bool hex) { return RandomNumberText(digits, hex, NowSeconds()); }

std::string RandomNumberText(int digits, bool hex, std::uint32_t nowSeconds) {
  const int width = digits >= 1 && digits <= 4 ? digits : 5;
  unsigned modulus = 1;
  // The modulus is 10 or 16 to the power `width`, at most 16^5 = 1048576.
  for (int i = 0; i < width; ++i) modulus *= hex ? 16 : 10;
  const std::uint32_t counter = ++g_nRandomSeedCounter;
  const unsigned value = CrtRandom((nowSeconds + 1) * counter).Next() % modulus;
  // At most five digits plus the terminating zero, so eight bytes suffice.
  char text[8];
  std::snprintf(text, sizeof text, hex ? "%0*X" : "%0*u", width, value);
  return text;
}

std::string RandomHexText(int length) { return RandomHexText(length, NowSeconds()); }

std::string RandomHexText(int length, std::uint32_t nowSeconds) {
  CrtRandom random(nowSeconds);
  std::string text;
  for (int i = 0; i < length; ++i) text += "0123456789ABCDEF"[random.Next() % 16];
  return text;
}
