#pragma once
// A small PNG writer for pictures the tool saves: 8-bit RGB, not interlaced, one zlib stream.
#include <cstdint>
#include <span>
#include <string>

// The PNG file of a picture of `width` × `height` pixels, rows top down, each pixel 0x00RRGGBB
// (the bytes blue, green, red and an ignored fourth, as a capture delivers them). Empty when the
// sizes do not match the pixels or the picture is empty.
std::string EncodePng(int width, int height, std::span<const std::uint32_t> pixels);
