#pragma once
// Single characters between the ANSI code page (code page 936, GBK, on the target systems)
// and UTF-16. Windows converts with the system's code page; elsewhere iconv's GBK stands in,
// which lacks the Windows-only bytes: the user-defined private-use areas, the single bytes
// 0x80 and 0xFF, and the best-fit replacements (those give "?" there).
#include <string>

namespace platform {

// The first UTF-16 unit that the two bytes (a double-byte character) convert to;
// U+003F "?" when they start with no character (an invalid second byte).
char16_t AnsiPairToUtf16(char lead, char trail);

// The one or two bytes of the unit in the ANSI code page; "?" when the code page lacks it.
std::string Utf16ToAnsi(char16_t unit);

}  // namespace platform
