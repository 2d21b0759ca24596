/*
 * Builds the data file's text and writes it to disk. EncipherAddress turns each address, with its
 * zero byte, into hex Blowfish ECB ciphertext. DataFileText puts the entries under one section
 * with CR LF line ends. WriteDataFile opens, truncates, writes and closes in that order, so a
 * shorter new text leaves no tail of an older file behind.
 */
#include "tools/datfile/data_file_writer.h"

#include "base/data_file.h"
#include "codec/hex_cipher.h"
#include "platform/output_file.h"

namespace datfile {

std::string EncipherAddress(const std::string& address, const std::string& cipherKey) {
  CBlowfish cipher;
  const unsigned char chain[8] = {};
  cipher.Initialize(reinterpret_cast<const unsigned char*>(cipherKey.data()), static_cast<int>(cipherKey.size()),
                    chain);
  // size() + 1 takes the terminating zero byte that c_str() supplies, so it is enciphered too.
  return EncryptToHex(cipher, reinterpret_cast<const unsigned char*>(address.c_str()),
                      static_cast<int>(address.size() + 1), CBlowfish::ECB);
}

std::string DataFileText(const std::vector<Entry>& entries) {
  std::string text = std::string("[") + kDataFileSection + "]\r\n";
  for (const Entry& entry : entries) text += entry.name + "=" + EncipherAddress(entry.address, kDataFileKey) + "\r\n";
  return text;
}

bool WriteDataFile(const std::string& path, const std::vector<Entry>& entries) {
  const std::string text = DataFileText(entries);
  platform::OutputFile file;
  if (!file.Open(path) || !file.Truncate()) return false;
  const bool written = file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
  // Close runs even when the write failed; the result needs both to succeed.
  return file.Close() && written;
}

}  // namespace datfile
