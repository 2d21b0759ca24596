// Our Blowfish against OpenSSL's on random keys and buffers, in every mode and both directions.
// OpenSSL takes keys of up to 72 bytes; ours uses the first 56, so OpenSSL gets those.
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "codec/blowfish.h"
#include "tests/blowfish_test_util.h"

namespace {

using blowfish_test::Bytes;
using blowfish_test::MakeCipher;

Bytes RandomBytes(std::mt19937& random, std::size_t n) {
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes bytes(n);
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(byte(random));
  return bytes;
}

// OpenSSL's result of one call; `chain` is its initial vector.
Bytes OpenSslCipher(const BF_KEY& key, Bytes chain, const Bytes& in, int mode, int direction) {
  Bytes out(in.size());
  const long length = static_cast<long>(in.size());
  int used = 0;
  switch (mode) {
    case CBlowfish::CBC:
      BF_cbc_encrypt(in.data(), out.data(), length, &key, chain.data(), direction);
      break;
    case CBlowfish::CFB:
      BF_cfb64_encrypt(in.data(), out.data(), length, &key, chain.data(), &used, direction);
      break;
    default:
      for (std::size_t i = 0; i < in.size(); i += 8) BF_ecb_encrypt(in.data() + i, out.data() + i, &key, direction);
  }
  return out;
}

TEST(BlowfishAgainstOpenSsl, RandomKeysAndBuffers) {
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> keyLength(1, 72);
  std::uniform_int_distribution<int> blocks(1, 64);
  for (int round = 0; round < 3000; ++round) {
    const Bytes key = RandomBytes(random, static_cast<std::size_t>(keyLength(random)));
    const Bytes chain = RandomBytes(random, 8);
    const Bytes plain = RandomBytes(random, 8 * static_cast<std::size_t>(blocks(random)));
    const int mode = round % 3;
    SCOPED_TRACE("round " + std::to_string(round) + ": key bytes " + std::to_string(key.size()) + ", mode " +
                 std::to_string(mode) + ", length " + std::to_string(plain.size()));

    BF_KEY reference;
    BF_set_key(&reference, std::min(static_cast<int>(key.size()), 56), key.data());
    const CBlowfish cipher = MakeCipher(key, chain);

    Bytes cipherText(plain.size());
    cipher.Encrypt(plain.data(), cipherText.data(), static_cast<int>(plain.size()), mode);
    ASSERT_EQ(cipherText, OpenSslCipher(reference, chain, plain, mode, BF_ENCRYPT));

    Bytes decrypted = plain;  // deciphering the plain text as if it were ciphertext
    cipher.Decrypt(decrypted.data(), static_cast<int>(decrypted.size()), mode);
    ASSERT_EQ(decrypted, OpenSslCipher(reference, chain, plain, mode, BF_DECRYPT));
  }
}

}  // namespace
