/*
 * Builds an 8-bit RGB PNG in memory. ScanLines lays out each row behind a filter byte of none, and
 * zlib's compress2 packs all rows into a single stream. AppendChunk then wraps the IHDR header,
 * that stream as one IDAT and an empty IEND, each followed by a CRC-32. A bad size or a failed
 * compression returns an empty string, not a partial file.
 */
#include "codec/png_writer.h"

#include <zlib.h>

#include <vector>

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr unsigned char kColourTypeRgb = 2;
constexpr unsigned char kFilterNone = 0;

// PNG writes numbers most significant byte first, so this pushes the four bytes of `value` from
// bit 24 down.
void AppendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Length, type, data and the CRC of type and data.
void AppendChunk(std::string& out, const char (&type)[5], const std::string& data) {
  AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
  // The CRC covers type and data but not the length, so it starts at the offset recorded here,
  // just after the length.
  const std::size_t typeAt = out.size();
  out.append(type, 4);
  out += data;
  const auto* crcFrom = reinterpret_cast<const Bytef*>(out.data() + typeAt);
  AppendBigEndian(out, static_cast<std::uint32_t>(crc32(0, crcFrom, static_cast<uInt>(4 + data.size()))));
}

// Each row: its filter byte, then red, green, blue of every pixel.
std::vector<unsigned char> ScanLines(int width, int height, std::span<const std::uint32_t> pixels) {
  std::vector<unsigned char> lines;
  // One filter byte plus three per pixel in each row: a 2 × 2 picture takes 2 × 7 = 14 bytes.
  lines.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    lines.push_back(kFilterNone);
    for (int x = 0; x < width; ++x) {
      // Red comes from bits 16 to 23, green from 8 to 15 and blue from 0 to 7; the top byte is
      // dropped.
      const std::uint32_t p = pixels[static_cast<std::size_t>(y) * width + x];
      lines.push_back(static_cast<unsigned char>(p >> 16));
      lines.push_back(static_cast<unsigned char>(p >> 8));
      lines.push_back(static_cast<unsigned char>(p));
    }
  }
  return lines;
}

}  // namespace

std::string EncodePng(int width, int height, std::span<const std::uint32_t> pixels) {
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return {};
  const std::vector<unsigned char> lines = ScanLines(width, height, pixels);
  // compressBound is the largest output compress2 can produce, so the buffer is always big enough.
  // compress2 then sets packedSize to the bytes it wrote, and the resize keeps only those.
  uLongf packedSize = compressBound(static_cast<uLong>(lines.size()));
  std::string packed(packedSize, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, lines.data(), static_cast<uLong>(lines.size()),
                Z_BEST_SPEED) != Z_OK) {
    return {};
  }
  packed.resize(packedSize);

  std::string header;
  AppendBigEndian(header, static_cast<std::uint32_t>(width));
  AppendBigEndian(header, static_cast<std::uint32_t>(height));
  header += {8, static_cast<char>(kColourTypeRgb), 0, 0, 0};  // depth, colour type, compression, filter, interlace

  std::string png(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", packed);
  AppendChunk(png, "IEND", {});
  return png;
}
