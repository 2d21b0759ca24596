// Blowfish ciphertext as hex text: padding, digits, how much of the text and the buffer is used.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "codec/hex_cipher.h"
#include "tests/blowfish_test_util.h"

namespace {

using blowfish_test::Bytes;
using blowfish_test::ErrorOf;
using blowfish_test::FromHex;
using blowfish_test::FromText;
using blowfish_test::MakeCipher;

// Every mode-dependent test repeats over these three modes.
const std::vector<int> kModes = {CBlowfish::ECB, CBlowfish::CBC, CBlowfish::CFB};
const unsigned char kFill = 0xC3;  // what a buffer held before a call

// Mode results differ only when the chain block is not zero.
CBlowfish TestCipher() { return MakeCipher(FromText("Tavrix key"), FromHex("0102030405060708")); }

const Bytes kPlain = FromText("QQ Speed room: Tavrix-2024 race!");  // 32 bytes

// Lower-cases every character so the tests can feed lower-case hex back in.
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct KnownHex {
  const char* name;
  const char* key;
  const char* chain;
  Bytes input;
  int mode;
  const char* hex;
};

// Zero padding makes nine zero bytes two copies of the one-byte block in ECB. The CBC text counts
// its terminating zero: 29 bytes pad to 32, which is 64 digits.
TEST(HexCipher, EncryptToHexKnownAnswers) {
  const char cbcText[] = "7654321 Now is the time for ";
  const std::vector<KnownHex> cases = {
      {"one zero byte pads to a block", "0123456789ABCDEF", "0000000000000000", Bytes(1, 0), CBlowfish::ECB,
       "245946885754369A"},
      {"nine zero bytes pad to two blocks", "0123456789ABCDEF", "0000000000000000", Bytes(9, 0), CBlowfish::ECB,
       "245946885754369A245946885754369A"},
      {"upper-case letters", "FEDCBA9876543210", "0000000000000000", FromHex("0123456789ABCDEF"), CBlowfish::ECB,
       "0ACEAB0FC6A0A28D"},
      {"text with its zero byte, CBC", "0123456789ABCDEFF0E1D2C3B4A59687", "FEDCBA9876543210",
       FromText(std::string_view(cbcText, sizeof cbcText)), CBlowfish::CBC,
       "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
  };
  for (const KnownHex& c : cases) {
    SCOPED_TRACE(c.name);
    const CBlowfish cipher = MakeCipher(FromHex(c.key), FromHex(c.chain));
    EXPECT_EQ(EncryptToHex(cipher, c.input.data(), static_cast<int>(c.input.size()), c.mode), c.hex);
  }
}

// The output is two upper-case digits per padded byte, with lengths rounded up to 8 (9 gives 16,
// 17 gives 24). It must equal the zero-padded input enciphered in place in the same mode.
TEST(HexCipher, EncryptToHexPadsWithZerosToWholeBlocks) {
  const CBlowfish cipher = TestCipher();
  for (int length : {1, 6, 7, 8, 9, 16, 17, 32}) {
    for (int mode : kModes) {
      SCOPED_TRACE("length " + std::to_string(length) + ", mode " + std::to_string(mode));
      const std::string hex = EncryptToHex(cipher, kPlain.data(), length, mode);
      const int padded = (length + 7) / 8 * 8;
      ASSERT_EQ(hex.size(), 2u * static_cast<std::size_t>(padded));
      EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos);

      Bytes block(kPlain.begin(), kPlain.begin() + length);
      block.resize(static_cast<std::size_t>(padded), 0);
      cipher.Encrypt(block.data(), block.data(), padded, mode);
      EXPECT_EQ(FromHex(hex), block);
    }
  }
}

// sizeof counts the terminator, so 6 bytes pad to one block of 16 digits.
TEST(HexCipher, FiveCharacterTextGivesOneBlock) {
  const unsigned char text[] = "Hello";
  EXPECT_EQ(EncryptToHex(TestCipher(), text, sizeof text, CBlowfish::ECB).size(), 16u);
}

// Zero and negative lengths both throw "Incorrect buffer length", which ErrorOf captures.
TEST(HexCipher, EncryptToHexOfNothingIsRefused) {
  const CBlowfish cipher = TestCipher();
  for (int length : {0, -1, -8}) {
    SCOPED_TRACE("length " + std::to_string(length));
    EXPECT_EQ(ErrorOf([&] { EncryptToHex(cipher, kPlain.data(), length, CBlowfish::ECB); }), "Incorrect buffer length");
  }
}

// Both upper- and lower-case digits must give back the text and its terminator. Bytes past the
// text stay zero: the padding deciphers to zeros and the rest of the buffer is never written.
TEST(HexCipher, RoundTripInEitherLetterCase) {
  const CBlowfish cipher = TestCipher();
  const unsigned char text[] = "飞车Tavrix，极速体验";
  for (int mode : kModes) {
    const std::string hex = EncryptToHex(cipher, text, sizeof text, mode);
    for (const std::string& given : {hex, Lower(hex)}) {
      SCOPED_TRACE("mode " + std::to_string(mode) + ": " + given);
      Bytes buffer(64, 0);
      DecryptFromHex(cipher, given, buffer.data(), 64, mode);
      EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + sizeof text), Bytes(text, text + sizeof text));
      EXPECT_EQ(std::count(buffer.begin() + sizeof text, buffer.end(), 0), 64 - static_cast<long>(sizeof text));
    }
  }
}

// The unpaired 33rd digit is ignored, so 16 bytes are read and bytes 16 to 23 keep the fill.
TEST(HexCipher, ThirtyThreeDigitsUseSixteenBytes) {
  const CBlowfish cipher = TestCipher();
  for (int mode : kModes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string hex = EncryptToHex(cipher, kPlain.data(), 16, mode) + "7";
    Bytes buffer(24, kFill);
    DecryptFromHex(cipher, hex, buffer.data(), 24, mode);
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 16), Bytes(kPlain.begin(), kPlain.begin() + 16));
    EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()), Bytes(8, kFill));
  }
}

// Of 64 digits only the first 32 are read, since the buffer holds 16 bytes.
TEST(HexCipher, BufferSizeLimitsTheBytesRead) {
  const CBlowfish cipher = TestCipher();
  for (int mode : kModes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const std::string hex = EncryptToHex(cipher, kPlain.data(), 32, mode);
    Bytes buffer(16, kFill);
    DecryptFromHex(cipher, hex, buffer.data(), 16, mode);
    EXPECT_EQ(buffer, Bytes(kPlain.begin(), kPlain.begin() + 16));
  }
}

// A short text fills only its bytes; the rest of the last block deciphers from what the buffer held.
TEST(HexCipher, PaddingComesFromTheBuffer) {
  const CBlowfish cipher = TestCipher();
  for (unsigned char held : {0x00, 0x77}) {
    for (int mode : kModes) {
      SCOPED_TRACE("held " + std::to_string(held) + ", mode " + std::to_string(mode));
      // 20 digits give 10 bytes: the second block has 2 bytes from the text and 6 from whatever
      // the buffer held.
      const std::string hex = EncryptToHex(cipher, kPlain.data(), 16, mode).substr(0, 20);
      Bytes expected = FromHex(hex);
      expected.resize(16, held);
      cipher.Decrypt(expected.data(), 16, mode);

      Bytes buffer(16, held);
      DecryptFromHex(cipher, hex, buffer.data(), 16, mode);
      EXPECT_EQ(buffer, expected);
      // The first block is whole, so it deciphers to the text whatever the buffer held.
      EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + 8), Bytes(kPlain.begin(), kPlain.begin() + 8));
    }
  }
}

struct DigitCase {
  const char* name;
  std::size_t position;  // in "00112233445566778899AABBCCDDEEFF"
  char digit;
  int byte;  // the byte read, or -1: left as the buffer held it
};

// A pair with any character that is not a hex digit leaves its byte as the buffer held it, and the
// block is still deciphered. Position 5 set to 'c' makes "2c", 0x2C, and position 0 set to 'E'
// makes "E0".
TEST(HexCipher, InvalidDigitsLeaveTheirByte) {
  const std::vector<DigitCase> cases = {
      {"letter past F, high digit", 2, 'G', -1},
      {"letter past f, low digit", 3, 'g', -1},
      {"space", 4, ' ', -1},
      {"x of a 0x prefix", 1, 'x', -1},
      {"minus sign", 30, '-', -1},
      {"GBK lead byte", 12, '\xB7', -1},
      {"lower-case digit", 5, 'c', 0x2C},
      {"upper-case digit", 0, 'E', 0xE0},
  };
  const CBlowfish cipher = TestCipher();
  for (const DigitCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::string hex = "00112233445566778899AABBCCDDEEFF";
    hex[c.position] = c.digit;
    Bytes expected = FromHex("00112233445566778899AABBCCDDEEFF");
    // Digit position p belongs to byte p / 2.
    expected[c.position / 2] = c.byte < 0 ? kFill : static_cast<unsigned char>(c.byte);
    cipher.Decrypt(expected.data(), 16, CBlowfish::ECB);

    Bytes buffer(16, kFill);
    DecryptFromHex(cipher, hex, buffer.data(), 16, CBlowfish::ECB);
    EXPECT_EQ(buffer, expected);
  }
}

// A zero character stops the read. From byte p / 2 on the buffer keeps the fill, and the bytes
// before hold the raw hex values, not deciphered ones. Position 5 keeps bytes 0 and 1 and drops
// the lone '2'.
TEST(HexCipher, ZeroCharacterEndsWithoutDeciphering) {
  const CBlowfish cipher = TestCipher();
  for (std::size_t position : {0u, 4u, 5u, 31u}) {
    SCOPED_TRACE("zero at " + std::to_string(position));
    std::string hex = "00112233445566778899AABBCCDDEEFF";
    hex[position] = '\0';
    Bytes expected = FromHex("00112233445566778899AABBCCDDEEFF");
    std::fill(expected.begin() + static_cast<long>(position / 2), expected.end(), kFill);

    Bytes buffer(16, kFill);
    DecryptFromHex(cipher, hex, buffer.data(), 16, CBlowfish::ECB);
    EXPECT_EQ(buffer, expected);
  }
}

struct EmptyCase {
  const char* name;
  const char* hex;
  int size;
};

// Fewer than two digits, or a buffer size of zero or less, throws and leaves all 16 buffer bytes
// untouched.
TEST(HexCipher, NothingToDecipherIsRefused) {
  const std::vector<EmptyCase> cases = {
      {"empty text", "", 16},
      {"one digit", "A", 16},
      {"empty buffer", "00112233", 0},
      {"negative size", "00112233", -1},
  };
  const CBlowfish cipher = TestCipher();
  for (const EmptyCase& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes buffer(16, kFill);
    EXPECT_EQ(ErrorOf([&] { DecryptFromHex(cipher, c.hex, buffer.data(), c.size, CBlowfish::ECB); }),
              "Incorrect buffer length");
    EXPECT_EQ(buffer, Bytes(16, kFill));
  }
}

// When the last block passes the end of the buffer it is deciphered as if zeros followed;
// only the bytes inside the buffer change.
TEST(HexCipher, ShortBufferIsNeverWrittenPast) {
  const CBlowfish cipher = TestCipher();
  // Sixteen bytes past the given size must keep the fill, which shows nothing was written beyond
  // the buffer.
  const std::size_t guard = 16;
  for (int size : {1, 2, 7, 9, 12, 15, 17, 23, 31}) {
    for (int mode : kModes) {
      SCOPED_TRACE("size " + std::to_string(size) + ", mode " + std::to_string(mode));
      const std::string hex = EncryptToHex(cipher, kPlain.data(), 32, mode);
      const auto n = static_cast<std::size_t>(size);

      Bytes exact(n, 0);  // sized exactly, for the address sanitizer
      DecryptFromHex(cipher, hex, exact.data(), size, mode);
      Bytes guarded(n + guard, kFill);
      DecryptFromHex(cipher, hex, guarded.data(), size, mode);
      EXPECT_EQ(Bytes(guarded.begin() + size, guarded.end()), Bytes(guard, kFill));
      EXPECT_EQ(Bytes(guarded.begin(), guarded.begin() + size), exact);

      // Whole blocks inside the buffer decipher to the text; size 12 gives 8 such bytes.
      const std::size_t whole = n / 8 * 8;
      EXPECT_EQ(Bytes(exact.begin(), exact.begin() + static_cast<long>(whole)),
                Bytes(kPlain.begin(), kPlain.begin() + static_cast<long>(whole)));
      // The model reads 2n digits into n bytes, pads them with zeros to a whole block and
      // deciphers. Size 12 reads 24 digits into 12 bytes, padded to 16.
      Bytes model = FromHex(hex.substr(0, 2 * n));
      model.resize((n + 7) / 8 * 8, 0);
      cipher.Decrypt(model.data(), static_cast<int>(model.size()), mode);
      EXPECT_EQ(Bytes(model.begin(), model.begin() + size), exact);
      // In CFB the zero fill does not disturb the bytes inside the buffer, so all of them match
      // the text.
      if (mode == CBlowfish::CFB) {
        EXPECT_EQ(exact, Bytes(kPlain.begin(), kPlain.begin() + size));
      }
    }
  }
}

}  // namespace
