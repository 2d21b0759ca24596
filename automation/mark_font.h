#pragma once
// A 3 by 5 dot font for the labels drawn on a diagnostic picture: capitals, digits and " -:.".
#include <array>
#include <cstdint>

constexpr int kMarkGlyphWidth = 3;
constexpr int kMarkGlyphHeight = 5;

// Each row a bit pattern, the leftmost dot in bit 2; blank for a sign the font lacks.
using MarkGlyph = std::array<std::uint8_t, kMarkGlyphHeight>;
MarkGlyph MarkGlyphOf(char c);
