/*
 * Blowfish on 8-byte blocks read as two big-endian words: Initialize expands the key into the P
 * array and the four S-boxes and loads the starting chain, and Encrypt and Decrypt check the
 * length and hand the data to an ECB, CBC or CFB loop that runs Encipher or Decipher once per
 * block. Initialize must run before either. Both are const, so each call copies m_chain and starts
 * from it, and consecutive calls do not continue one chain.
 */
#include "codec/blowfish.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "codec/blowfish_tables.h"

namespace {

// Key bytes past the 56th are ignored, because Initialize cycles over at most this many.
constexpr int kMaxKeyBytes = 56;

// Only whole blocks are handled: 16 passes, while 0, 12 or a negative length throws.
void CheckLength(int length) {
  if (length <= 0 || length % 8 != 0) throw std::runtime_error("Incorrect buffer length");
}

}  // namespace

// Example: bytes 01 02 03 04 05 06 07 08 load as left 0x01020304 and right 0x05060708; Store
// writes them back in the same order.
CBlowfish::Block CBlowfish::Load(const unsigned char* bytes) {
  const auto word = [](const unsigned char* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
  };
  return {word(bytes), word(bytes + 4)};
}

void CBlowfish::Store(const Block& b, unsigned char* bytes) {
  const auto word = [](std::uint32_t v, unsigned char* p) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
  };
  word(b.left, bytes);
  word(b.right, bytes + 4);
}

CBlowfish::Block CBlowfish::Xor(const Block& a, const Block& b) { return {a.left ^ b.left, a.right ^ b.right}; }

// The high byte of x indexes S[0] and the low byte S[3]; the additions wrap modulo 2^32.
inline std::uint32_t CBlowfish::F(std::uint32_t x) const {
  return ((m_S[0][x >> 24] + m_S[1][(x >> 16) & 0xFF]) ^ m_S[2][(x >> 8) & 0xFF]) + m_S[3][x & 0xFF];
}

// Sixteen rounds, unrolled; each line is one round with the next round's P entry folded in.
inline void CBlowfish::Encipher(Block& b) const {
  std::uint32_t l = b.left ^ m_P[0];
  std::uint32_t r = b.right;
  r ^= F(l) ^ m_P[1];
  l ^= F(r) ^ m_P[2];
  r ^= F(l) ^ m_P[3];
  l ^= F(r) ^ m_P[4];
  r ^= F(l) ^ m_P[5];
  l ^= F(r) ^ m_P[6];
  r ^= F(l) ^ m_P[7];
  l ^= F(r) ^ m_P[8];
  r ^= F(l) ^ m_P[9];
  l ^= F(r) ^ m_P[10];
  r ^= F(l) ^ m_P[11];
  l ^= F(r) ^ m_P[12];
  r ^= F(l) ^ m_P[13];
  l ^= F(r) ^ m_P[14];
  r ^= F(l) ^ m_P[15];
  l ^= F(r) ^ m_P[16];
  // Assigning r to left and l to right cancels the swap of the last round.
  b.left = r ^ m_P[17];
  b.right = l;
}

// These are the rounds of Encipher with P taken in reverse order, from 17 down to 0, so this
// undoes Encipher for the same tables.
inline void CBlowfish::Decipher(Block& b) const {
  std::uint32_t l = b.left ^ m_P[17];
  std::uint32_t r = b.right;
  r ^= F(l) ^ m_P[16];
  l ^= F(r) ^ m_P[15];
  r ^= F(l) ^ m_P[14];
  l ^= F(r) ^ m_P[13];
  r ^= F(l) ^ m_P[12];
  l ^= F(r) ^ m_P[11];
  r ^= F(l) ^ m_P[10];
  l ^= F(r) ^ m_P[9];
  r ^= F(l) ^ m_P[8];
  l ^= F(r) ^ m_P[7];
  r ^= F(l) ^ m_P[6];
  l ^= F(r) ^ m_P[5];
  r ^= F(l) ^ m_P[4];
  l ^= F(r) ^ m_P[3];
  r ^= F(l) ^ m_P[2];
  l ^= F(r) ^ m_P[1];
  b.left = r ^ m_P[0];
  b.right = l;
}

void CBlowfish::Initialize(const unsigned char* key, int keyLength, const unsigned char chain[8]) {
  m_initialChain = Load(chain);
  m_chain = m_initialChain;
  // Zero or negative lengths throw, though the chain has already been loaded by then.
  if (keyLength <= 0) throw std::runtime_error("Incorrect key length");
  const int n = std::min(keyLength, kMaxKeyBytes);

  std::memcpy(m_P, kBlowfishInitialP, sizeof m_P);
  std::memcpy(m_S, kBlowfishInitialS, sizeof m_S);
  int k = 0;
  // The key is read cyclically: a 3-byte key a b c XORs a b c a into P[0] and b c a b into P[1],
  // continuing across all 18 entries.
  for (std::uint32_t& p : m_P) {
    std::uint32_t word = 0;
    for (int i = 0; i < 4; ++i) {
      word = word << 8 | key[k];
      if (++k == n) k = 0;
    }
    p ^= word;
  }

  // 521 encryptions, each replacing the next two entries of P, then of each S-box.
  Block b{0, 0};
  // b carries from one encryption to the next, and each encryption uses the tables as replaced so
  // far, so this order must stay.
  for (int i = 0; i < 18; i += 2) {
    Encipher(b);
    m_P[i] = b.left;
    m_P[i + 1] = b.right;
  }
  for (auto& box : m_S) {
    for (int i = 0; i < 256; i += 2) {
      Encipher(b);
      box[i] = b.left;
      box[i + 1] = b.right;
    }
  }
}

// Any mode other than CBC or CFB falls through to ECB; in and out each need length bytes.
void CBlowfish::Encrypt(const unsigned char* in, unsigned char* out, int length, int mode) const {
  CheckLength(length);
  switch (mode) {
    case CBC:
      return EncryptCbc(in, out, length);
    case CFB:
      return EncryptCfb(in, out, length);
    default:
      return EncryptEcb(in, out, length);
  }
}

// Decrypts in place, with the same fallback to ECB for unknown modes.
void CBlowfish::Decrypt(unsigned char* buffer, int length, int mode) const {
  CheckLength(length);
  switch (mode) {
    case CBC:
      return DecryptCbc(buffer, length);
    case CFB:
      return DecryptCfb(buffer, length);
    default:
      return DecryptEcb(buffer, length);
  }
}

void CBlowfish::EncryptEcb(const unsigned char* in, unsigned char* out, int length) const {
  for (int i = 0; i < length; i += 8) {
    Block b = Load(in + i);
    Encipher(b);
    Store(b, out + i);
  }
}

// C = E(P xor chain); chain = C.
void CBlowfish::EncryptCbc(const unsigned char* in, unsigned char* out, int length) const {
  // A working copy, because the method is const and m_chain must stay as it is.
  Block chain = m_chain;
  for (int i = 0; i < length; i += 8) {
    chain = Xor(Load(in + i), chain);
    Encipher(chain);
    Store(chain, out + i);
  }
}

// C = P xor E(chain); chain = C.
void CBlowfish::EncryptCfb(const unsigned char* in, unsigned char* out, int length) const {
  Block chain = m_chain;
  for (int i = 0; i < length; i += 8) {
    Encipher(chain);
    chain = Xor(Load(in + i), chain);
    Store(chain, out + i);
  }
}

void CBlowfish::DecryptEcb(unsigned char* buffer, int length) const {
  for (int i = 0; i < length; i += 8) {
    Block b = Load(buffer + i);
    Decipher(b);
    Store(b, buffer + i);
  }
}

// P = D(C) xor chain; chain = C.
void CBlowfish::DecryptCbc(unsigned char* buffer, int length) const {
  Block chain = m_chain;
  for (int i = 0; i < length; i += 8) {
    // The ciphertext is saved before the buffer is overwritten, since the next block chains on it.
    const Block cipher = Load(buffer + i);
    Block plain = cipher;
    Decipher(plain);
    Store(Xor(plain, chain), buffer + i);
    chain = cipher;
  }
}

// P = C xor E(chain); chain = C.
void CBlowfish::DecryptCfb(unsigned char* buffer, int length) const {
  Block chain = m_chain;
  for (int i = 0; i < length; i += 8) {
    // CFB uses Encipher in both directions, because the keystream is E(chain) either way.
    Encipher(chain);
    const Block cipher = Load(buffer + i);
    Store(Xor(cipher, chain), buffer + i);
    chain = cipher;
  }
}
