#pragma once
// The reads of the data file, filled with ciphertext from a given encipherer, for the tests that
// write the file with the publisher's command and with a reference Blowfish.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/data_file.h"
#include "tests/temp_dir.h"

namespace data_file_cases {

// The hex text of an address enciphered under a key.
using Encipher = std::function<std::string(const std::string& address, const std::string& key)>;

const std::string kDefault = "http://default.example/";
const std::string kAddress = "http://www.tavrix.example/Information/NewList.shtml";
const std::string kWholeBlocks = "http://a.example/24bytes";  // 24 bytes: no room for a zero byte
const std::string kGbkAddress = "http://www.tavrix.example/新闻/列表.shtml";
const std::string kLongAddress = "http://www.tavrix.example/" + std::string(174, 'p');  // 200 bytes

struct ReadCase {
  std::string name;
  std::optional<std::string> file;  // nothing: the file does not exist
  std::string expected;
};

inline std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

inline std::string KeyFile(const std::string& value) { return "[key]\r\nword1=" + value + "\r\n"; }

inline std::vector<ReadCase> Cases(const Encipher& encipher) {
  const std::string hex = encipher(kAddress, kDataFileKey);
  const std::string wholeHex = encipher(kWholeBlocks, kDataFileKey);
  const std::string mixed = Lower(hex.substr(0, hex.size() / 2)) + hex.substr(hex.size() / 2);
  return {
      {"upper-case hex", KeyFile(hex), kAddress},
      {"lower-case hex", KeyFile(Lower(hex)), kAddress},
      {"mixed-case hex", KeyFile(mixed), kAddress},
      {"address filling whole blocks", KeyFile(wholeHex), kWholeBlocks},
      {"odd digit count: the last digit ignored", KeyFile(hex + "7"), kAddress},
      {"odd digit count after whole blocks", KeyFile(wholeHex + "F"), kWholeBlocks},
      {"GBK address", KeyFile(encipher(kGbkAddress, kDataFileKey)), kGbkAddress},
      {"among other entries and sections",
       "[other]\r\nword1=" + wholeHex + "\r\n[key]\r\nword2=" + wholeHex + "\r\nword1=" + hex + "\r\n", kAddress},
      {"missing file", std::nullopt, kDefault},
      {"empty file", "", kDefault},
      {"missing section", "[keys]\r\nword1=" + hex + "\r\n", kDefault},
      {"missing entry", "[key]\r\nword2=" + hex + "\r\n", kDefault},
      {"empty value", KeyFile(""), kDefault},
      {"a single digit holds no byte", KeyFile("A"), kDefault},
  };
}

// word1 of the file, read as the tool reads it.
inline std::string ReadWord1(const TempDir& dir, const std::optional<std::string>& file,
                             const std::string& key = kDataFileKey) {
  const std::string path = dir.File(kDataFileName);
  if (file) WriteBytes(path, *file);
  return GetEncryptedProfileString(kDataFileSection, kNewsPageEntry, kDefault, key, path);
}

inline void ExpectCases(const Encipher& encipher) {
  for (const ReadCase& c : Cases(encipher)) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    EXPECT_EQ(ReadWord1(dir, c.file), c.expected);
  }
}

}  // namespace data_file_cases
