#pragma once
// Form values: URL encoding of the UTF-8 form of ANSI texts (code page 936 on the target
// systems) and back. The code-page conversion goes one character at a time: a double-byte
// character is one UTF-16 unit, written as standard UTF-8 (two bytes below U+0800, else three);
// a UTF-8 sequence whose first byte is 110xxxxx is read as two bytes, every other non-ASCII
// sequence as three. A character cut short by the end of the text becomes "?".
#include <string>
#include <string_view>

class CUrlCodec {
 public:
  std::string AnsiToUtf8(std::string_view ansi) const;
  std::string Utf8ToAnsi(std::string_view utf8) const;

  // ASCII letters, digits and the marks - _ . ! ~ * ' ( ) | stay; white space becomes "+";
  // every other byte of the UTF-8 form becomes "%" and two upper-case hex digits.
  std::string UrlEncode(std::string_view ansi) const;

  // "%" and two hex digits give that byte; a digit that is invalid or missing at the end counts
  // as all ones (invalid second digit: 0xFF; invalid first only: 0xF0 | low). "+" gives a space.
  std::string UrlDecode(std::string_view text) const;

  std::string UrlDecodeToAnsi(std::string_view text) const;
};

// The codec on zero-ended texts: the text is encoded up to its first zero byte, and a decoded
// text ends before its first zero byte.
std::string UrlEncodeText(const std::string& text);
std::string UrlDecodeText(const std::string& text);
