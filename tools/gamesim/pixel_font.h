#pragma once
// A 5 by 7 dot font: each row a bit pattern, the leftmost dot in bit 4.
#include <array>
#include <cstdint>

using GlyphRows = std::array<std::uint8_t, 7>;

// The glyph of a capital letter, digit or one of " !:-./"; blank for anything else.
GlyphRows GlyphOf(char c);
