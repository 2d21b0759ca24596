// Picture files are outside input: whatever the bytes, DecodePng never crashes, and a picture it
// returns has its size's worth of pixels, none brighter than its own alpha allows. The chunks'
// checksums are made right first, so that mutations reach the image data and its filters.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/skin/png_pixels.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

void FixChecksums(std::vector<std::uint8_t>& file) {
  for (std::size_t at = 8; file.size() >= 12 && at <= file.size() - 12;) {
    const std::uint32_t length = BigEndian(&file[at]);
    if (length > file.size() - at - 12) return;
    const uLong crc = crc32(0, &file[at + 4], 4 + length);
    for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    at += 12 + std::size_t{length};
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  FixChecksums(file);
  const std::optional<PngPixels> png = DecodePng(file);
  if (!png) return 0;
  Check(png->width > 0 && png->height > 0);
  Check(png->pixels.size() == static_cast<std::size_t>(png->width) * static_cast<std::size_t>(png->height));
  for (std::uint32_t pixel : png->pixels) {
    const std::uint32_t alpha = pixel >> 24;
    Check(((pixel >> 16) & 0xFF) <= alpha && ((pixel >> 8) & 0xFF) <= alpha && (pixel & 0xFF) <= alpha);
  }
  return 0;
}
