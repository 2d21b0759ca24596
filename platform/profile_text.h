#pragma once
// The INI text rules of the Windows profile functions, on an in-memory file image:
// case-insensitive names (ASCII letters only, GBK double-byte characters compared exactly),
// trimmed values that lose one pair of matching quotes, ";" comment lines, first duplicate wins,
// keys before the first section unreachable, CR LF, LF or CR line ends, in-place single-key edits.
#include <optional>
#include <string>
#include <string_view>

namespace profile_text {

// The value of the key in the first section of that name, or nothing.
std::optional<std::string> FindValue(std::string_view text, std::string_view section, std::string_view key);

// The file image with one key set: its line rewritten in place, or a new line after the
// section's last entry, or a new section at the end. Every other byte stays as it was.
std::string SetValue(std::string_view text, std::string_view section, std::string_view key, std::string_view value);

// Optional sign, then decimal digits up to the first non-digit, wrapped to 32 bits.
unsigned ParseProfileInt(std::string_view value);

}  // namespace profile_text
