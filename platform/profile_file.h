#pragma once
// INI files with the semantics of the Windows profile functions
// (GetPrivateProfileStringA, GetPrivateProfileIntA, WritePrivateProfileStringA).
// Win32 calls the real functions; elsewhere profile_text implements them.
#include <string>

namespace platform {

// Size of the read buffer: a longer value comes back cut to its first 259 bytes
// (258 where the 259th would be the first half of a GBK character).
constexpr std::size_t kProfileReadBuffer = 260;

std::string ReadProfileText(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& path);

// The number at the start of the value, wrapped to 32 bits; a missing or empty value gives the default.
unsigned ReadProfileInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path);

// Creates file, section and key as needed and rewrites only that key's line.
// False when the file cannot be written; callers usually ignore it.
bool WriteProfileText(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& path);

}  // namespace platform
