/*
 * Implements SHA-256 with constants computed at compile time. IntegerRoot bisects for integer
 * roots of primes scaled by a power of two, and their low 32 bits are the fractional bits the
 * constants need. Update gathers input in a 64-byte block and calls Compress on each full one.
 * Finish pads through Update itself, so the last one or two blocks take the same path, then reads
 * the state out big-endian. Finish's padding also raises the byte count, so an object serves one
 * message.
 */
#include "codec/sha256.h"

#include <algorithm>
#include <cstring>

namespace {

// A 128-bit integer (a GCC and Clang extension) holds prime × 2^64 or 2^96 and the square or cube
// of a candidate without overflow.
__extension__ typedef unsigned __int128 u128;

constexpr int kPrimes[64] = {2,   3,   5,   7,   11,  13,  17,  19,  23,  29,  31,  37,  41,  43,  47,  53,
                             59,  61,  67,  71,  73,  79,  83,  89,  97,  101, 103, 107, 109, 113, 127, 131,
                             137, 139, 149, 151, 157, 163, 167, 173, 179, 181, 191, 193, 197, 199, 211, 223,
                             227, 229, 233, 239, 241, 251, 257, 263, 269, 271, 277, 281, 283, 293, 307, 311};

// The largest x with x to the power `n` not above `value`, by bisection over 64-bit candidates.
constexpr std::uint64_t IntegerRoot(u128 value, int n) {
  std::uint64_t low = 0;
  // Every root sought here is below 2^35. The cube of 2^42 is 2^126, so no power computed in the
  // loop overflows u128.
  std::uint64_t high = std::uint64_t{1} << 42;
  while (low < high) {
    // Rounding mid up keeps the loop moving when high is low + 1: mid is then high, and either low
    // rises to it or high drops to low.
    const std::uint64_t mid = low + (high - low + 1) / 2;
    u128 power = 1;
    for (int i = 0; i < n; ++i) power *= mid;
    if (power <= value) {
      low = mid;
    } else {
      high = mid - 1;
    }
  }
  return low;
}

// The first 32 bits of the fractional parts of the square roots of the first eight primes (the
// initial state) and of the cube roots of the first 64 primes (the round constants).
constexpr std::array<std::uint32_t, 8> InitialState() {
  std::array<std::uint32_t, 8> h{};
  // For the prime 2, this is floor(sqrt(2) × 2^32). The cast keeps its low 32 bits, which are the
  // first 32 fractional bits of sqrt(2).
  for (int i = 0; i < 8; ++i) h[i] = static_cast<std::uint32_t>(IntegerRoot(u128(kPrimes[i]) << 64, 2));
  return h;
}

constexpr std::array<std::uint32_t, 64> RoundConstants() {
  std::array<std::uint32_t, 64> k{};
  for (int i = 0; i < 64; ++i) k[i] = static_cast<std::uint32_t>(IntegerRoot(u128(kPrimes[i]) << 96, 3));
  return k;
}

constexpr std::array<std::uint32_t, 8> kInitialState = InitialState();
constexpr std::array<std::uint32_t, 64> kRoundConstants = RoundConstants();

// n must be 1 to 31, since a shift by 32 is undefined; every call passes such a constant.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

}  // namespace

CSha256::CSha256() : m_state(kInitialState) {}

void CSha256::Compress(const std::uint8_t* block) {
  std::uint32_t w[64];
  // The block's 16 words are read big-endian, and the remaining 48 of the schedule are mixed from
  // earlier words.
  for (int i = 0; i < 16; ++i) {
    w[i] = std::uint32_t{block[4 * i]} << 24 | std::uint32_t{block[4 * i + 1]} << 16 |
           std::uint32_t{block[4 * i + 2]} << 8 | block[4 * i + 3];
  }
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
  std::uint32_t e = m_state[4], f = m_state[5], g = m_state[6], h = m_state[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 =
        h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRoundConstants[i] + w[i];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  // Adding the working variables back into the state chains this block to every earlier one.
  m_state[0] += a;
  m_state[1] += b;
  m_state[2] += c;
  m_state[3] += d;
  m_state[4] += e;
  m_state[5] += f;
  m_state[6] += g;
  m_state[7] += h;
}

void CSha256::Update(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  m_nTotalBytes += size;
  while (size > 0) {
    // Copies as much as fits into the block; each time it fills, it is compressed at once and the
    // buffer starts over.
    const std::size_t taken = std::min(size, m_block.size() - m_nBlockUsed);
    std::memcpy(m_block.data() + m_nBlockUsed, bytes, taken);
    m_nBlockUsed += taken;
    bytes += taken;
    size -= taken;
    if (m_nBlockUsed == m_block.size()) {
      Compress(m_block.data());
      m_nBlockUsed = 0;
    }
  }
}

// The message is padded with one 1 bit, zeros, and its length in bits as a 64-bit big-endian number.
std::array<std::uint8_t, 32> CSha256::Finish() {
  // The length is taken before padding, because the padding's own Update calls also add to
  // m_nTotalBytes.
  const std::uint64_t bits = m_nTotalBytes * 8;
  const std::uint8_t one = 0x80;
  Update(&one, 1);
  // Zeros run until 56 bytes are used, leaving exactly 8 for the length. If the 0x80 lands past
  // byte 55, this first wraps through a full block. Example: a 60-byte message puts 0x80 at 60,
  // zeros to 64, compresses, then adds 56 zeros.
  const std::uint8_t zero = 0;
  while (m_nBlockUsed != 56) Update(&zero, 1);
  std::uint8_t length[8];
  for (int i = 0; i < 8; ++i) length[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Update(length, 8);
  std::array<std::uint8_t, 32> digest{};
  // Byte i is byte i % 4 of word i / 4, counted from the top, so digest bytes 0 to 3 are
  // m_state[0] big-endian.
  for (int i = 0; i < 32; ++i) digest[i] = static_cast<std::uint8_t>(m_state[i / 4] >> (24 - 8 * (i % 4)));
  return digest;
}

std::string DigestHex(const std::array<std::uint8_t, 32>& digest) {
  // Lower-case digits, unlike the upper-case hex of the cipher texts.
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

std::string Sha256Hex(std::string_view data) {
  CSha256 sha;
  sha.Update(data.data(), data.size());
  return DigestHex(sha.Finish());
}
