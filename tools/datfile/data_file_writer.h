#pragma once
// The publisher's side of the data file: page addresses enciphered into its hex entries.
#include <cstddef>
#include <string>
#include <vector>

namespace datfile {

struct Entry {
  std::string name;
  std::string address;
};

// The longest address whose hex text the tool reads whole: the address, its zero byte and the
// padding give at most 128 bytes, 256 digits, within the 259 characters the tool sees.
constexpr std::size_t kMaxAddressLength = 127;

// Upper-case hex of the Blowfish ECB ciphertext of the address and its zero byte, padded with
// zero bytes to whole blocks.
std::string EncipherAddress(const std::string& address, const std::string& cipherKey);

// The file image: the section line, then one "name=hex" line per entry, CR LF line ends.
std::string DataFileText(const std::vector<Entry>& entries);

// Writes the file afresh under the data file's key; false when it cannot be written.
bool WriteDataFile(const std::string& path, const std::vector<Entry>& entries);

}  // namespace datfile
