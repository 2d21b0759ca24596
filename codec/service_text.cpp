/*
 * Turns a service answer into ANSI text in two passes. UrlDecodeStrict first yields the raw UTF-8
 * bytes. DecodeServiceText then walks them sequence by sequence: SequenceLength sizes each one,
 * CodePoint assembles it, and the platform converts that single unit.
 */
#include "codec/service_text.h"

#include <cstdint>

#include "codec/url_hex_digit.h"
#include "platform/code_page.h"

namespace {

std::string UrlDecodeStrict(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      bytes += text[i] == '+' ? ' ' : text[i];
    } else if (i + 2 < text.size() && UrlHexDigit(text[i + 1]) >= 0 && UrlHexDigit(text[i + 2]) >= 0) {
      bytes += static_cast<char>((UrlHexDigit(text[i + 1]) << 4) | UrlHexDigit(text[i + 2]));
      i += 2;
    }
  }
  return bytes;
}

// The length of the sequence the byte leads: 1 to 6, or 0 for a byte that leads none.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead < 0xC0) return 0;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  if (lead < 0xF8) return 4;
  if (lead < 0xFC) return 5;
  return lead < 0xFE ? 6 : 0;
}

// The lead byte's bits below its length marker, then 6 bits of each following byte.
std::uint32_t CodePoint(std::string_view sequence) {
  const std::size_t length = sequence.size();
  // The mask keeps the lead's payload bits: 0x7F for one byte, 0x3F for two, 0x1F for three.
  // Example: 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
  std::uint32_t value = static_cast<unsigned char>(sequence[0]) & (0x7Fu >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
  return value;
}

}  // namespace

std::string DecodeServiceText(std::string_view text) {
  const std::string utf8 = UrlDecodeStrict(text);
  std::string ansi;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(utf8[i]));
    if (length == 0) {
      ansi += '?';
      ++i;
    } else if (length > utf8.size() - i) {
      ansi += '?';
      break;
    } else {
      // The mask drops any bits above 16, so code points past U+FFFF keep only their low 16 bits.
      ansi += platform::Utf16ToAnsi(static_cast<char16_t>(CodePoint(utf8.substr(i, length)) & 0xFFFF));
      i += length;
    }
  }
  return ansi;
}
