#pragma once
// The decoder of the enciphered service's answers: URL-encoded UTF-8 in, ANSI text out.
#include <string>
#include <string_view>

// Strict URL decoding ("%" without two hex digits is dropped, "+" is a space), then UTF-8
// sequences of 1 to 6 bytes (following bytes unchecked), each code point cut to 16 bits and
// converted to the ANSI code page by itself. A byte that leads no sequence gives "?", and so
// does a sequence cut short by the end of the text.
std::string DecodeServiceText(std::string_view text);
