#pragma once
// The enciphered data file beside the tool that names the news and video page addresses.
#include <string>

constexpr const char* kDataFileName = "tavro.DAT";
constexpr const char* kDataFileSection = "key";
constexpr const char* kNewsPageEntry = "word1";
constexpr const char* kVideoPageEntry = "word2";
constexpr const char* kDataFileKey = "SAILBOAT_PINECONE";

// The entry's value, hex text of Blowfish ECB ciphertext under `cipherKey`, deciphered and read
// up to its first zero byte. Only the first 259 characters of the value are seen. A missing file,
// section or entry, an empty value, or one without a whole byte of hex gives the default.
std::string GetEncryptedProfileString(const std::string& section, const std::string& entry,
                                      const std::string& defaultValue, const std::string& cipherKey,
                                      const std::string& filePath);
