// The artwork's PNG decoder: each row filter, both colour types, premultiplied alpha, image data
// split over chunks, and every picture it leaves to GDI+ or refuses.
#include "ui/skin/png_pixels.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes big-endian, as PNG stores every length, size and checksum.
void Put32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

Bytes Chunk(const std::string& type, const Bytes& data) {
  Bytes chunk(12 + data.size());
  Put32(chunk.data(), static_cast<std::uint32_t>(data.size()));
  std::copy(type.begin(), type.end(), chunk.begin() + 4);
  std::copy(data.begin(), data.end(), chunk.begin() + 8);
  // The CRC-32 covers the type and data but not the length, so it starts at offset 4 and spans 4 +
  // size bytes.
  Put32(chunk.data() + 8 + data.size(),
        static_cast<std::uint32_t>(crc32(0, chunk.data() + 4, static_cast<uInt>(4 + data.size()))));
  return chunk;
}

// The defaults describe the 2 × 2 fixture: 8 bits per sample, colour type 6 (RGBA), not
// interlaced.
struct Header {
  std::uint32_t width = 2;
  std::uint32_t height = 2;
  std::uint8_t depth = 8;
  std::uint8_t colour = 6;
  std::uint8_t interlace = 0;
};

Bytes HeaderChunk(const Header& h) {
  // The two zeros after depth and colour are the compression and filter methods.
  Bytes data = {0, 0, 0, 0, 0, 0, 0, 0, h.depth, h.colour, 0, 0, h.interlace};
  Put32(data.data(), h.width);
  Put32(data.data() + 4, h.height);
  return Chunk("IHDR", data);
}

Bytes Deflated(const Bytes& rows) {
  uLongf size = compressBound(static_cast<uLong>(rows.size()));
  Bytes out(size);
  // compress produces the zlib-wrapped stream that PNG image data uses. The buffer is then trimmed
  // to the size actually written.
  EXPECT_EQ(compress(out.data(), &size, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
  out.resize(size);
  return out;
}

// A PNG file: the header, `before` (other chunks), the deflated rows in `parts` image data chunks, the end.
Bytes Png(const Header& header, const Bytes& rows, const Bytes& before = {}, std::size_t parts = 1) {
  Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const Bytes ihdr = HeaderChunk(header);
  file.insert(file.end(), ihdr.begin(), ihdr.end());
  file.insert(file.end(), before.begin(), before.end());
  const Bytes stream = Deflated(rows);
  // The step rounds up, so at most `parts` chunks are written. For example, a 25-byte stream in 3
  // parts gives chunks of 9, 9 and 7.
  const std::size_t step = (stream.size() + parts - 1) / parts;
  for (std::size_t at = 0; at < stream.size(); at += step) {
    const Bytes chunk =
        Chunk("IDAT", Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at),
                            stream.begin() + static_cast<std::ptrdiff_t>(std::min(at + step, stream.size()))));
    file.insert(file.end(), chunk.begin(), chunk.end());
  }
  const Bytes end = Chunk("IEND", {});
  file.insert(file.end(), end.begin(), end.end());
  return file;
}

// The first row of the 2 × 2 fixture, unfiltered: (10, 20, 30) and (40, 50, 60), opaque.
const Bytes kFirstRow = {0, 10, 20, 30, 255, 40, 50, 60, 255};
// The second row every filter case must come to: (100, 110, 120) and (200, 210, 220), opaque.
const std::vector<std::uint32_t> kPixels = {0xFF0A141E, 0xFF28323C, 0xFF646E78, 0xFFC8D2DC};

TEST(PngPixels, EachFilterGivesTheSameRow) {
  struct Case {
    const char* name;
    Bytes secondRow;  // the filter byte, then the filtered bytes worked out by hand
  };
  // Worked for the first byte (100, with 10 above it and nothing to its left): sub stores 100, up
  // 90, average 100 − 10/2 = 95, and paeth predicts from above, 90. For the third pixel byte (200,
  // left 100, above 40, upper-left 10): paeth's estimate 130 is nearest the left, so it stores
  // 100.
  const Case cases[] = {
      {"none", {0, 100, 110, 120, 255, 200, 210, 220, 255}}, {"sub", {1, 100, 110, 120, 255, 100, 100, 100, 0}},
      {"up", {2, 90, 90, 90, 0, 160, 160, 160, 0}},          {"average", {3, 95, 100, 105, 128, 130, 130, 130, 0}},
      {"paeth", {4, 90, 90, 90, 0, 100, 100, 100, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes rows = kFirstRow;
    rows.insert(rows.end(), c.secondRow.begin(), c.secondRow.end());
    const std::optional<PngPixels> png = DecodePng(Png({}, rows));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 2);
    EXPECT_EQ(png->height, 2);
    // The pixels are 0xAARRGGBB.
    EXPECT_EQ(png->pixels, kPixels);
  }
}

TEST(PngPixels, ColoursAndAlpha) {
  struct Case {
    const char* name;
    std::uint8_t colour;
    Bytes row;
    std::uint32_t pixel;
  };
  // Premultiplied by 128/255: 200 gives 100.4, which is 0x64; 100 gives 50.2, which is 0x32; 50
  // gives 25.1, which is 0x19.
  const Case cases[] = {
      {"rgb is opaque", 2, {0, 1, 2, 3}, 0xFF010203},
      {"half transparent is premultiplied, rounded", 6, {0, 200, 100, 50, 128}, 0x80643219},
      {"transparent is zero", 6, {0, 200, 100, 50, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<PngPixels> png = DecodePng(Png({1, 1, 8, c.colour, 0}, c.row));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->pixels, std::vector<std::uint32_t>{c.pixel});
  }
  const std::optional<PngPixels> wrapped = DecodePng(Png({2, 1, 8, 6, 0}, {1, 200, 0, 0, 255, 100, 0, 0, 0}));
  ASSERT_TRUE(wrapped.has_value());
  // Alpha is also filtered: 0 + 255 keeps the second pixel opaque, so premultiplying does not
  // change it.
  EXPECT_EQ(wrapped->pixels[1], 0xFF2C0000u) << "200 + 100 is 44 in a byte";
}

TEST(PngPixels, ImageDataSplitOverChunksAndHarmlessChunksBetween) {
  Bytes rows = kFirstRow;
  rows.insert(rows.end(), {2, 90, 90, 90, 0, 160, 160, 160, 0});
  const Bytes text = Chunk("tEXt", {'a', 0, 'b'});
  // tEXt is an ancillary chunk and is skipped. The stream is cut into three IDAT chunks, which
  // must be joined before inflating.
  const std::optional<PngPixels> png = DecodePng(Png({}, rows, text, 3));
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->pixels, kPixels);
}

TEST(PngPixels, OtherKindsAndDamagedFilesAreNotDecoded) {
  Bytes rows = kFirstRow;
  rows.insert(rows.end(), kFirstRow.begin(), kFirstRow.end());
  const Bytes good = Png({}, rows);
  ASSERT_TRUE(DecodePng(good).has_value());
  Bytes badCrc = good;
  // IEND takes the last 12 bytes and the IDAT's CRC the 4 before them, so this flips a compressed
  // byte.
  badCrc[badCrc.size() - 20] ^= 0x01;  // inside the image data
  Bytes badFilter = rows;
  // A row is one filter byte plus 2 × 4 samples, so index 9 is the second row's filter byte; 5 is
  // beyond paeth's 4.
  badFilter[9] = 5;
  Bytes shortRows(rows.begin(), rows.end() - 1);
  Bytes longRows = rows;
  longRows.push_back(0);
  struct Case {
    const char* name;
    Bytes file;
  };
  // Cutting 20 bytes ends the file inside the last IDAT, and cutting 12 drops only IEND. Also
  // refused: other depths and colour types, interlacing, gamma and transparency chunks, and an
  // unknown chunk whose upper-case first letter makes it critical. Sizes are refused too: a zero
  // or 16385 width, or 5000 × 5000 pixels in total.
  const Case cases[] = {
      {"not a png", Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0, 0}},
      {"empty", Bytes{}},
      {"cut inside a chunk", Bytes(good.begin(), good.end() - 20)},
      {"without its end", Bytes(good.begin(), good.end() - 12)},
      {"a failed checksum", badCrc},
      {"an unknown filter", Png({}, badFilter)},
      {"rows missing", Png({}, shortRows)},
      {"more data than rows", Png({}, longRows)},
      {"16 bits", Png({2, 2, 16, 6, 0}, rows)},
      {"palette", Png({2, 2, 8, 3, 0}, rows)},
      {"grey", Png({2, 2, 8, 0, 0}, rows)},
      {"interlaced", Png({2, 2, 8, 6, 1}, rows)},
      {"gamma", Png({}, rows, Chunk("gAMA", {0, 0, 0xB1, 0x8F}))},
      {"colour key", Png({}, rows, Chunk("tRNS", {0, 1, 0, 2, 0, 3}))},
      {"unknown critical chunk", Png({}, rows, Chunk("ZZZZ", {1}))},
      {"zero width", Png({0, 2, 8, 6, 0}, rows)},
      {"too wide", Png({16385, 1, 8, 6, 0}, rows)},
      {"too many pixels", Png({5000, 5000, 8, 6, 0}, rows)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(DecodePng(c.file).has_value());
  }
}

}  // namespace
