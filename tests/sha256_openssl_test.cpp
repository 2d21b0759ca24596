// SHA-256 against OpenSSL's over messages of every length up to a few blocks past the padding
// boundaries and over larger random ones.
#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <random>
#include <string>

#include "codec/sha256.h"

namespace {

std::string OpenSslHex(const std::string& message) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest);
  std::array<std::uint8_t, 32> bytes;
  std::copy(digest, digest + 32, bytes.begin());
  return DigestHex(bytes);
}

TEST(Sha256AgainstOpenSsl, EveryShortLengthAndRandomLongMessages) {
  std::mt19937 random(12);
  std::string message;
  for (int length = 0; length <= 300; ++length) {
    ASSERT_EQ(Sha256Hex(message), OpenSslHex(message)) << "length " << length;
    message += static_cast<char>(random());
  }
  for (int i = 0; i < 20; ++i) {
    std::string large(random() % 200000, '\0');
    for (char& c : large) c = static_cast<char>(random());
    ASSERT_EQ(Sha256Hex(large), OpenSslHex(large)) << "length " << large.size();
  }
}

}  // namespace
