// SHA-256 against the published test vectors, fed whole and in pieces of every size around the
// block boundaries.
#include <gtest/gtest.h>

#include <string>

#include "codec/sha256.h"

namespace {

// One vector: the message and its expected lowercase hex digest, compared as text with Sha256Hex.
struct Vector {
  std::string message;
  const char* digest;
};

// The 56-byte message needs a second block for its padding, because 56 bytes plus the 0x80 byte
// leave no room in the first block for the 8-byte length. The million-'a' message runs through
// many full blocks.
const Vector kVectors[] = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrst"
     "nopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, PublishedVectors) {
  for (const Vector& v : kVectors) {
    SCOPED_TRACE(v.message.substr(0, 20));
    EXPECT_EQ(Sha256Hex(v.message), v.digest);
  }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string message;
  for (int i = 0; i < 300; ++i) message += static_cast<char>(i * 7);
  const std::string whole = Sha256Hex(message);
  // The piece sizes sit around 56 and 64. With them, Update calls end just before, on and just
  // after the point where a padded tail still fits in one block, and they cross block boundaries
  // at many offsets, so partial blocks must be buffered between calls.
  for (const std::size_t piece : {1, 3, 55, 56, 57, 63, 64, 65, 127, 200}) {
    SCOPED_TRACE(piece);
    CSha256 sha;
    for (std::size_t at = 0; at < message.size(); at += piece) {
      // The min keeps the last piece inside the message. For example, 300 bytes in 64-byte pieces
      // are fed as four full pieces and then 44 bytes.
      sha.Update(message.data() + at, std::min(piece, message.size() - at));
    }
    EXPECT_EQ(DigestHex(sha.Finish()), whole);
  }
}

}  // namespace
