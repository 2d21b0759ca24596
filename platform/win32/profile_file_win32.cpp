// INI files on Windows: the system's profile functions.
#include <windows.h>

#include "platform/profile_file.h"

namespace platform {

// Returns defaultValue's text when the key or section is missing. The zero-filled buffer limits
// the result to kProfileReadBuffer - 1 bytes, and the result ends at the first terminator.
std::string ReadProfileText(const std::string& section, const std::string& key, const std::string& defaultValue,
                            const std::string& path) {
  char buffer[kProfileReadBuffer] = {};
  GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(), buffer, sizeof buffer, path.c_str());
  return buffer;
}

// The system call returns an unsigned value, so a negative defaultValue comes back converted to
// unsigned.
unsigned ReadProfileInt(const std::string& section, const std::string& key, int defaultValue, const std::string& path) {
  return GetPrivateProfileIntA(section.c_str(), key.c_str(), defaultValue, path.c_str());
}

bool WriteProfileText(const std::string& section, const std::string& key, const std::string& value,
                      const std::string& path) {
  // Gives true only when the system call reports success, which it does with a nonzero BOOL.
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), path.c_str()) != FALSE;
}

}  // namespace platform
