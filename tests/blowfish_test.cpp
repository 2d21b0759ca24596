// The Blowfish cipher: published test vectors, the three modes, key and length rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "codec/blowfish.h"
#include "tests/blowfish_test_util.h"

namespace {

using blowfish_test::Bytes;
using blowfish_test::ErrorOf;
using blowfish_test::FromHex;
using blowfish_test::FromText;
using blowfish_test::MakeCipher;

// One published ECB case as hex text. FromHex reads two digits per byte, so each 16-digit string
// becomes one 8-byte block or key.
struct EcbVector {
  const char* key;
  const char* plain;
  const char* cipher;
};

// Eric Young's set of published ECB vectors.
const std::vector<EcbVector> kEcbVectors = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

// Each vector is encrypted in place, with the same pointer as source and destination and a length
// of one 8-byte block. The same buffer is then decrypted, so one row checks both directions.
// SCOPED_TRACE tags any failure with the key and plain text, so the failing row shows among the
// many.
TEST(Blowfish, PublishedEcbVectors) {
  for (const EcbVector& v : kEcbVectors) {
    SCOPED_TRACE(std::string(v.key) + " " + v.plain);
    // MakeCipher's chain argument defaults to eight zero bytes. That is the only chain these ECB
    // rows are built with.
    const CBlowfish cipher = MakeCipher(FromHex(v.key));
    Bytes block = FromHex(v.plain);
    cipher.Encrypt(block.data(), block.data(), 8, CBlowfish::ECB);
    EXPECT_EQ(block, FromHex(v.cipher));
    cipher.Decrypt(block.data(), 8, CBlowfish::ECB);
    EXPECT_EQ(block, FromHex(v.plain));
  }
}

// The published variable-key vectors: keys of 1 to 24 bytes, prefixes of one long key,
// on the plain block FEDCBA9876543210.
const char kLongKey[] = "F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677";
// Entry n-1 is the ciphertext under the first n bytes of kLongKey. kLongKey has 48 hex digits,
// which is 24 bytes, matching the 24 entries. That is why the loop below can run n up to the
// vector's size.
const std::vector<const char*> kVariableKeyCiphers = {
    "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
    "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
    "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
    "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
    "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
};

TEST(Blowfish, PublishedVariableKeyVectors) {
  const Bytes longKey = FromHex(kLongKey);
  for (std::size_t n = 1; n <= kVariableKeyCiphers.size(); ++n) {
    SCOPED_TRACE("key bytes: " + std::to_string(n));
    // The key is a prefix of longKey, from 1 byte up to all 24. The cast gives the signed type
    // that iterator arithmetic takes.
    const CBlowfish cipher = MakeCipher(Bytes(longKey.begin(), longKey.begin() + static_cast<long>(n)));
    Bytes block = FromHex("FEDCBA9876543210");
    cipher.Encrypt(block.data(), block.data(), 8, CBlowfish::ECB);
    EXPECT_EQ(block, FromHex(kVariableKeyCiphers[n - 1]));
  }
}

// Eric Young's chaining vectors: a 29-byte text (with its zero byte) padded with zeros.
const char kChainKey[] = "0123456789ABCDEFF0E1D2C3B4A59687";
// The chain is one 8-byte block, matching the eight zero bytes MakeCipher uses by default.
const char kChainIv[] = "FEDCBA9876543210";
// The array holds 28 characters plus its terminating zero, so std::begin/std::end in ChainPlain
// copy 29 bytes.
const char kChainText[] = "7654321 Now is the time for ";

// The mode is an int because Encrypt and Decrypt take it as one. The rows use the CBlowfish
// constants.
struct ChainVector {
  int mode;
  const char* cipher;  // as published; the CFB one stops at the 29th byte
};

// The CBC text has 64 hex digits (32 bytes). The CFB text has 58 digits (29 bytes), so the
// comparison below cuts the output to each length.
const std::vector<ChainVector> kChainVectors = {
    {CBlowfish::CBC, "6B77B4D63006DEE605B156E27403979358DEB9E7154616D959F1652BD5FF92CC"},
    {CBlowfish::CFB, "E73214A2822139CAF26ECF6D2EB9E76E3DA3DE04D1517200519D57A6C3"},
};

// The text is copied into 32 zero bytes, so bytes 29 to 31 stay zero. 32 is a whole number of
// 8-byte blocks; BadBufferLengthsAreRefused shows other lengths are refused.
Bytes ChainPlain() {
  Bytes plain(32, 0);
  std::copy(std::begin(kChainText), std::end(kChainText), plain.begin());
  return plain;
}

// A single cipher built once serves both modes. ChainRestartsOnEveryCall shows that no chain state
// carries over from the CBC call into the CFB one.
TEST(Blowfish, PublishedChainingVectors) {
  const CBlowfish cipher = MakeCipher(FromHex(kChainKey), FromHex(kChainIv));
  for (const ChainVector& v : kChainVectors) {
    SCOPED_TRACE("mode " + std::to_string(v.mode));
    const Bytes plain = ChainPlain();
    Bytes out(plain.size());
    cipher.Encrypt(plain.data(), out.data(), 32, v.mode);
    const Bytes expected = FromHex(v.cipher);
    // Only the published prefix is compared: all 32 bytes for CBC, 29 for CFB. The in-place
    // decrypt that follows must still restore all 32 bytes.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<long>(expected.size())), expected);
    cipher.Decrypt(out.data(), 32, v.mode);
    EXPECT_EQ(out, plain);
  }
}

// Two encryptions of the same text with the same cipher must match, so a call leaves nothing
// behind that the next call would chain on. They must also differ from ECB, showing the mode did
// use the chain.
TEST(Blowfish, ChainRestartsOnEveryCall) {
  const CBlowfish cipher = MakeCipher(FromHex(kChainKey), FromHex(kChainIv));
  const Bytes plain = ChainPlain();
  for (int mode : {CBlowfish::CBC, CBlowfish::CFB}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Bytes first(32), second(32), ecb(32);
    cipher.Encrypt(plain.data(), first.data(), 32, mode);
    cipher.Encrypt(plain.data(), second.data(), 32, mode);
    cipher.Encrypt(plain.data(), ecb.data(), 32, CBlowfish::ECB);
    EXPECT_EQ(first, second);
    EXPECT_NE(first, ecb);

    // Within a call the chain runs on: the second half alone starts from the set-up chain.
    Bytes half(16);
    // Encrypting the last 16 bytes alone starts them from the set-up chain rather than from the
    // ciphertext of block 2. If the chain were reset at every block, this would equal the second
    // half of first.
    cipher.Encrypt(plain.data() + 16, half.data(), 16, mode);
    EXPECT_NE(half, Bytes(first.begin() + 16, first.end()));

    // Both copies decrypt from the same ciphertext and must both give the plain text, so Decrypt
    // also starts each call from the set-up chain.
    Bytes once = first, twice = first;
    cipher.Decrypt(once.data(), 32, mode);
    cipher.Decrypt(twice.data(), 32, mode);
    EXPECT_EQ(once, plain);
    EXPECT_EQ(twice, plain);
  }
}

// The expected bytes are the published ECB vector for key 0123456789ABCDEF on a zero block,
// written twice. Two equal blocks give two equal outputs only when nothing chains between them, so
// each of these mode numbers must behave as ECB in both directions.
TEST(Blowfish, UnknownModesAreEcb) {
  const CBlowfish cipher = MakeCipher(FromHex("0123456789ABCDEF"));
  for (int mode : {0, 3, -1, 100}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Bytes block = FromHex("00000000000000000000000000000000");
    cipher.Encrypt(block.data(), block.data(), 16, mode);
    EXPECT_EQ(block, FromHex("245946885754369A245946885754369A"));
    cipher.Decrypt(block.data(), 16, mode);
    EXPECT_EQ(block, Bytes(16, 0));
  }
}

// In each mode, writing to a separate buffer must give the same bytes as encrypting over the
// input. Encrypt must not depend on whether source and destination are the same memory.
TEST(Blowfish, SeparateOutputMatchesInPlace) {
  const CBlowfish cipher = MakeCipher(FromHex(kChainKey), FromHex(kChainIv));
  const Bytes plain = ChainPlain();
  for (int mode : {CBlowfish::ECB, CBlowfish::CBC, CBlowfish::CFB}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    Bytes out(32);
    cipher.Encrypt(plain.data(), out.data(), 32, mode);
    Bytes inPlace = plain;
    cipher.Encrypt(inPlace.data(), inPlace.data(), 32, mode);
    EXPECT_EQ(inPlace, out);
  }
}

// Two keys, and whether ECB output on the same plain text must come out equal (same) or different.
struct KeyPair {
  const char* name;
  Bytes a;
  Bytes b;
  bool same;
};

// The bytes are i*37+1 cut to unsigned char, so values wrap modulo 256; for example, i=7 gives
// 260, stored as 4. Because 37 is odd, the first 256 bytes are all distinct, so dropping or adding
// any byte changes the key.
Bytes Counting(int n) {
  Bytes key;
  for (int i = 0; i < n; ++i) key.push_back(static_cast<unsigned char>(i * 37 + 1));
  return key;
}

// The cases show that bytes after the 56th have no effect and that a short key is repeated. "1234"
// and "12341234" repeat to the same cycle, so they match. "abcab" repeats as abcababcab, which
// differs from abcabc... at the sixth byte, so it does not match "abc".
TEST(Blowfish, KeyLengthRules) {
  const std::vector<KeyPair> cases = {
      {"57 bytes use their first 56", Counting(57), Counting(56), true},
      {"72 bytes use their first 56", Counting(72), Counting(56), true},
      {"the 56th byte counts", Counting(56), Counting(55), false},
      {"a short key repeats", FromText("1234"), FromText("12341234"), true},
      {"a 3-byte key repeats", FromText("abc"), FromText("abcabc"), true},
      {"a repeat that does not divide 72 differs", FromText("abc"), FromText("abcab"), false},
  };
  for (const KeyPair& c : cases) {
    SCOPED_TRACE(c.name);
    // 16 bytes of text, which is two blocks.
    const Bytes plain = FromText("Tavrix..Blowfish");
    Bytes a(16), b(16);
    MakeCipher(c.a).Encrypt(plain.data(), a.data(), 16, CBlowfish::ECB);
    MakeCipher(c.b).Encrypt(plain.data(), b.data(), 16, CBlowfish::ECB);
    // Comparing the equality result against the flag checks both the cases that must match and the
    // cases that must differ.
    EXPECT_EQ(a == b, c.same);
  }
}

// Lengths 0 and -1 must throw with this exact text. ErrorOf turns a missing throw into "nothing
// thrown", so the failure message shows what happened. The key array has one byte, so the pointer
// is valid whatever the length.
TEST(Blowfish, EmptyKeyIsRefused) {
  const unsigned char key[1] = {0x41};
  const unsigned char chain[8] = {};
  for (int length : {0, -1}) {
    SCOPED_TRACE("key length " + std::to_string(length));
    CBlowfish cipher;
    EXPECT_EQ(ErrorOf([&] { cipher.Initialize(key, length, chain); }), "Incorrect key length");
  }
}

TEST(Blowfish, BadBufferLengthsAreRefused) {
  const CBlowfish cipher = MakeCipher(FromText("key"));
  // None of 1, 7, 9, 12 or 15 is a multiple of 8; 0 and -8 cover the empty and negative cases.
  // Every length is tried with every mode, for both Encrypt and Decrypt.
  for (int length : {0, -8, 1, 7, 9, 12, 15}) {
    for (int mode : {CBlowfish::ECB, CBlowfish::CBC, CBlowfish::CFB}) {
      SCOPED_TRACE("length " + std::to_string(length) + ", mode " + std::to_string(mode));
      Bytes buffer(16, 0x5A);
      Bytes out(16, 0xA5);
      EXPECT_EQ(ErrorOf([&] { cipher.Encrypt(buffer.data(), out.data(), length, mode); }), "Incorrect buffer length");
      EXPECT_EQ(ErrorOf([&] { cipher.Decrypt(buffer.data(), length, mode); }), "Incorrect buffer length");
      // The buffers are filled with 0x5A and 0xA5 before the calls. Finding them unchanged shows
      // the length is refused before any byte is written.
      EXPECT_EQ(buffer, Bytes(16, 0x5A));
      EXPECT_EQ(out, Bytes(16, 0xA5));
    }
  }
}

}  // namespace
