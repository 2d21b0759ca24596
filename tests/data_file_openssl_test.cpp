// The data file read against files enciphered with OpenSSL's Blowfish, padded as the publisher
// may pad them: the address alone, zero bytes only up to whole blocks.
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/data_file.h"
#include "tests/data_file_cases.h"
#include "tests/temp_dir.h"

namespace {

using namespace data_file_cases;
using Bytes = std::vector<unsigned char>;

// Builds a Blowfish key schedule from every byte of the key string and returns it by value, so
// each call to EcbBlocks starts from a fresh schedule.
BF_KEY MakeKey(const std::string& key) {
  BF_KEY schedule;
  BF_set_key(&schedule, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(key.data()));
  return schedule;
}

// Enciphers or deciphers each 8-byte block on its own (ECB), so blocks never affect one another.
// Callers pass a whole number of blocks: OpenSslHex pads, and the long-value test resizes to 136
// bytes.
Bytes EcbBlocks(const Bytes& in, const std::string& key, int direction) {
  const BF_KEY schedule = MakeKey(key);
  Bytes out(in.size());
  for (std::size_t i = 0; i < in.size(); i += 8) BF_ecb_encrypt(in.data() + i, out.data() + i, &schedule, direction);
  return out;
}

// Turns each pair of hex digits into one byte. A trailing odd digit is dropped: "ABC" gives the
// single byte 0xAB, as the reader treats the odd-digit cases.
Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// Pads with zero bytes only up to whole blocks, so a 24-byte address gets no zero byte at all.
// kAddress has 51 bytes, which pad to 56 bytes and give 112 upper-case digits.
std::string OpenSslHex(const std::string& address, const std::string& key) {
  Bytes plain(address.begin(), address.end());
  plain.resize((plain.size() + 7) / 8 * 8, 0);
  std::string hex;
  char digits[3];
  for (unsigned char byte : EcbBlocks(plain, key, BF_ENCRYPT)) {
    std::snprintf(digits, sizeof digits, "%02X", byte);
    hex += digits;
  }
  return hex;
}

TEST(DataFileReadOpenSsl, FileWrittenWithOpenSsl) { ExpectCases(OpenSslHex); }

TEST(DataFileReadOpenSsl, OnlyTheFirst259CharactersOfAValueAreSeen) {
  const std::string value = OpenSslHex(kLongAddress, kDataFileKey).substr(0, 300);
  // What the tool must see: 129 bytes from 259 digits, zero bytes up to whole blocks.
  Bytes cipher = FromHex(value.substr(0, 258));
  // 259 digits give 129 bytes, and 7 zero bytes round them up to 17 blocks of 8.
  cipher.resize(136, 0);
  const Bytes plain = EcbBlocks(cipher, kDataFileKey, BF_DECRYPT);
  std::string expected(plain.begin(), plain.end());
  // Stops at the first zero byte, where the reader stops. With no zero byte, find gives npos and
  // substr keeps the whole text.
  expected = expected.substr(0, expected.find('\0'));

  TempDir dir;
  const std::string read = ReadWord1(dir, KeyFile(value));
  EXPECT_EQ(read, expected);
  // The first 16 blocks reach the reader intact, so they decipher to the address. Only the 17th,
  // cut short, deciphers to other bytes.
  EXPECT_EQ(read.substr(0, 128), kLongAddress.substr(0, 128));
}

TEST(DataFileReadOpenSsl, AWrongKeyGivesWhatThatKeyDeciphers) {
  const std::string hex = OpenSslHex(kAddress, kDataFileKey);
  const std::string wrongKey = "SAILBOAT_PINECONF";
  const Bytes plain = EcbBlocks(FromHex(hex), wrongKey, BF_DECRYPT);
  std::string expected(plain.begin(), plain.end());
  // The expectation is built by deciphering under the wrong key, so the reader must return those
  // bytes rather than the default.
  expected = expected.substr(0, expected.find('\0'));

  TempDir dir;
  const std::string read = ReadWord1(dir, KeyFile(hex), wrongKey);
  EXPECT_EQ(read, expected);
  EXPECT_NE(read, kAddress);
}

}  // namespace
