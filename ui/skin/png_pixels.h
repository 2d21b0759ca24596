#pragma once
// A fast decoder for the kind of PNG the tool's artwork is: 8 bits per channel, RGB or RGBA, not
// interlaced. Pictures of any other kind are left to GDI+.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // rows top down, 0xAARRGGBB with the colour premultiplied by alpha
};

// The 8-byte signature every PNG file starts with.
bool HasPngSignature(std::span<const std::uint8_t> data);

// Nothing for another kind of PNG, for data that is not a PNG, and for a damaged one: a chunk cut
// off or failing its CRC, image data that does not inflate to exactly the picture's rows, an
// unknown filter, a picture wider or higher than 16384 pixels.
std::optional<PngPixels> DecodePng(std::span<const std::uint8_t> data);
