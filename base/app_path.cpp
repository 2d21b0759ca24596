#include "base/app_path.h"

std::string g_strAppPath;

// The last backslash that is a character of its own: the second byte of a GBK character
// may have the value of a backslash and does not end a directory name.
std::string AppDirectoryOf(const std::string& exePath) {
  std::size_t cut = 0;
  for (std::size_t i = 0; i < exePath.size(); ++i) {
    const auto byte = static_cast<unsigned char>(exePath[i]);
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < exePath.size()) {
      ++i;
    } else if (byte == '\\') {
      cut = i + 1;
    }
  }
  return exePath.substr(0, cut);
}

std::string AppFilePath(const char* fileName) { return g_strAppPath + fileName; }
