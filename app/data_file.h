#pragma once
// The enciphered data file of page addresses: INI values written as Blowfish (ECB) hex text.
#include <string>

// The entry's value deciphered with the key, up to its first zero byte; the default when the
// file, the section or the entry is missing or the value is empty.
std::string GetEncryptedProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue, const std::string& cipherKey,
                                      const std::string& filePath);
