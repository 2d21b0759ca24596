#include "codec/url_codec.h"

#include "codec/url_hex_digit.h"
#include "platform/code_page.h"

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

unsigned ByteAt(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

bool IsAsciiAlnum(unsigned c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// White space of the "C" locale: space, tab, line feed, vertical tab, form feed, carriage return.
bool IsAsciiSpace(unsigned c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool IsKeptMark(char c) { return std::string_view("-_.!~*'()|").find(c) != std::string_view::npos; }

void AppendUtf8(std::string& utf8, char16_t unit) {
  if (unit < 0x80) {
    utf8 += static_cast<char>(unit);
  } else if (unit < 0x800) {
    utf8 += static_cast<char>(0xC0 | (unit >> 6));
    utf8 += static_cast<char>(0x80 | (unit & 0x3F));
  } else {
    utf8 += static_cast<char>(0xE0 | (unit >> 12));
    utf8 += static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
    utf8 += static_cast<char>(0x80 | (unit & 0x3F));
  }
}

// Code page 936: 0x80 (the euro sign) and 0xFF stand alone; a double-byte character's second
// byte is 0x40..0xFE without 0x7F.
bool IsSingleByteCharacter(unsigned byte) { return byte == 0x80 || byte == 0xFF; }

bool IsTrailByte(unsigned byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

std::size_t SequenceLength(unsigned lead) { return (lead & 0xE0) == 0xC0 ? 2 : 3; }

// The unit of the sequence at `i`: the low bits of the first byte, 6 of each other (unchecked).
char16_t SequenceUnit(std::string_view utf8, std::size_t i, std::size_t length) {
  if (length == 2) return static_cast<char16_t>(((ByteAt(utf8, i) & 0x1F) << 6) | (ByteAt(utf8, i + 1) & 0x3F));
  return static_cast<char16_t>(((ByteAt(utf8, i) & 0x0F) << 12) | ((ByteAt(utf8, i + 1) & 0x3F) << 6) |
                               (ByteAt(utf8, i + 2) & 0x3F));
}

std::string_view UpToZero(std::string_view text) { return text.substr(0, text.find('\0')); }

}  // namespace

std::string CUrlCodec::AnsiToUtf8(std::string_view ansi) const {
  std::string utf8;
  for (std::size_t i = 0; i < ansi.size(); ++i) {
    if (ByteAt(ansi, i) < 0x80) {
      utf8 += ansi[i];
    } else if (IsSingleByteCharacter(ByteAt(ansi, i))) {
      AppendUtf8(utf8, platform::AnsiPairToUtf16(ansi[i], '\0'));
    } else if (i + 1 == ansi.size() || !IsTrailByte(ByteAt(ansi, i + 1))) {
      utf8 += '?';  // the lead byte alone: the byte after it is read by itself
    } else {
      AppendUtf8(utf8, platform::AnsiPairToUtf16(ansi[i], ansi[i + 1]));
      ++i;
    }
  }
  return utf8;
}

std::string CUrlCodec::Utf8ToAnsi(std::string_view utf8) const {
  std::string ansi;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = SequenceLength(ByteAt(utf8, i));
    if (ByteAt(utf8, i) < 0x80) {
      ansi += utf8[i++];
    } else if (utf8.size() - i < length) {
      ansi += '?';
      break;
    } else {
      ansi += platform::Utf16ToAnsi(SequenceUnit(utf8, i, length));
      i += length;
    }
  }
  return ansi;
}

std::string CUrlCodec::UrlEncode(std::string_view ansi) const {
  std::string encoded;
  for (const char c : AnsiToUtf8(ansi)) {
    const auto byte = static_cast<unsigned char>(c);
    if (IsAsciiAlnum(byte) || IsKeptMark(c)) {
      encoded += c;
    } else if (IsAsciiSpace(byte)) {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kUpperHex[byte >> 4];
      encoded += kUpperHex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string CUrlCodec::UrlDecode(std::string_view text) const {
  // A missing or invalid digit counts as 0xFF: as the second digit it fills the whole byte,
  // as the first it leaves 0xF0 | low.
  const auto digit = [&](std::size_t i) {
    const int value = i < text.size() ? UrlHexDigit(text[i]) : -1;
    return value < 0 ? 0xFFu : static_cast<unsigned>(value);
  };
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%') {
      bytes += static_cast<char>(((digit(i + 1) << 4) | digit(i + 2)) & 0xFF);
      i += 2;
    } else {
      bytes += text[i] == '+' ? ' ' : text[i];
    }
  }
  return bytes;
}

std::string CUrlCodec::UrlDecodeToAnsi(std::string_view text) const { return Utf8ToAnsi(UrlDecode(text)); }

std::string UrlEncodeText(const std::string& text) { return CUrlCodec().UrlEncode(UpToZero(text)); }

std::string UrlDecodeText(const std::string& text) { return std::string(UpToZero(CUrlCodec().UrlDecodeToAnsi(text))); }
