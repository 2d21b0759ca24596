#pragma once
// The Blowfish block cipher (64-bit blocks, 16 rounds, keys of up to 56 bytes) with its
// ECB, CBC and 64-bit CFB modes. Blocks are two big-endian 32-bit halves. Bad key or buffer
// lengths throw std::runtime_error with "Incorrect key length" or "Incorrect buffer length".
#include <cstdint>

class CBlowfish {
 public:
  // Mode selectors; every value other than CBC and CFB means ECB.
  enum Mode { ECB = 0, CBC = 1, CFB = 2 };

  // Keys longer than 56 bytes use their first 56; shorter ones are repeated.
  void Initialize(const unsigned char* key, int keyLength, const unsigned char chain[8]);

  // `length` must be a positive multiple of 8. Every call starts from the chain block given
  // at set-up, so the same input always gives the same output. `in` may be `out`.
  void Encrypt(const unsigned char* in, unsigned char* out, int length, int mode) const;
  void Decrypt(unsigned char* buffer, int length, int mode) const;

 private:
  struct Block {
    std::uint32_t left;
    std::uint32_t right;
  };

  static Block Load(const unsigned char* bytes);
  static void Store(const Block& b, unsigned char* bytes);
  static Block Xor(const Block& a, const Block& b);

  std::uint32_t F(std::uint32_t x) const;
  void Encipher(Block& b) const;
  void Decipher(Block& b) const;
  void EncryptEcb(const unsigned char* in, unsigned char* out, int length) const;
  void EncryptCbc(const unsigned char* in, unsigned char* out, int length) const;
  void EncryptCfb(const unsigned char* in, unsigned char* out, int length) const;
  void DecryptEcb(unsigned char* buffer, int length) const;
  void DecryptCbc(unsigned char* buffer, int length) const;
  void DecryptCfb(unsigned char* buffer, int length) const;

  // The chain block as set up, and the working one every call starts from.
  Block m_initialChain{};
  Block m_chain{};
  std::uint32_t m_P[18]{};
  std::uint32_t m_S[4][256]{};
};
