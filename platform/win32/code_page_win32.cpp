#include <windows.h>

#include "platform/code_page.h"

namespace platform {

char16_t AnsiPairToUtf16(char lead, char trail) {
  const char bytes[2] = {lead, trail};
  // Two bytes give at most two units: a byte that is a character by itself, then the other.
  WCHAR units[2] = {};
  const int count = MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, bytes, 2, units, 2);
  return count > 0 ? static_cast<char16_t>(units[0]) : u'?';
}

std::string Utf16ToAnsi(char16_t unit) {
  const WCHAR wide = unit;
  char bytes[2];
  const int count = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof bytes, nullptr, nullptr);
  return count > 0 ? std::string(bytes, count) : "?";
}

}  // namespace platform
