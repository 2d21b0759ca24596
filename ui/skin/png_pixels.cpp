/*
 * Decodes 8-bit, non-interlaced RGB or RGBA PNG data into premultiplied 0xAARRGGBB pixels and
 * refuses anything else. DecodePng checks the signature and reads IHDR, which must be the first
 * chunk. It then walks the chunks, feeding every IDAT in order to one RowInflater that writes into
 * a buffer sized for exactly the picture's filtered rows. Chunks that alter colour or
 * transparency, and unknown critical chunks, end decoding with nothing; unknown ancillary chunks
 * are skipped. After IEND the rows must be complete, and PixelsOf undoes each row's filter top
 * down and premultiplies the pixels.
 */
#include "ui/skin/png_pixels.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kLargestSide = 16384;
// Caps the pixel count at 2^24 as well as each side, so 4096 x 4096 passes and 8192 x 4096 does
// not, which keeps the row buffer bounded.
constexpr std::uint64_t kMostPixels = std::uint64_t{1} << 24;
constexpr std::uint8_t kColourRgb = 2;
constexpr std::uint8_t kColourRgba = 6;

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

struct Chunk {
  std::string_view type;
  std::span<const std::uint8_t> data;
};

// The chunk at `offset`, which moves past it; nothing when it is cut off or fails its CRC.
std::optional<Chunk> NextChunk(std::span<const std::uint8_t> file, std::size_t& offset) {
  // A chunk needs at least 12 bytes for its length, type and CRC; offset never passes the size, so
  // the subtraction cannot wrap.
  if (file.size() - offset < 12) return std::nullopt;
  const std::uint32_t length = BigEndian(&file[offset]);
  // The length is compared with what is left instead of being added to offset, so a huge length
  // cannot overflow the sum.
  if (length > file.size() - offset - 12) return std::nullopt;
  const std::uint8_t* typeAndData = &file[offset + 4];
  // The CRC covers the type and the data, not the length field.
  const uLong crc = crc32(crc32(0, nullptr, 0), typeAndData, 4 + length);
  if (crc != BigEndian(typeAndData + 4 + length)) return std::nullopt;
  offset += 12 + std::size_t{length};
  return Chunk{std::string_view(reinterpret_cast<const char*>(typeAndData), 4), {typeAndData + 4, length}};
}

// Chunks that change the colours or the transparency GDI+ would show: such pictures are left to it.
bool ChangesColours(std::string_view type) {
  return type == "tRNS" || type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP" || type == "sBIT";
}

// A critical chunk this decoder does not know (the case of the first letter tells).
bool UnknownCritical(std::string_view type) {
  // type is always four bytes here, since NextChunk cuts it from the file.
  const bool critical = type[0] >= 'A' && type[0] <= 'Z';
  return critical && type != "IDAT" && type != "IEND" && type != "PLTE";
}

struct Header {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int channels = 0;
};

std::optional<Header> ReadHeader(const Chunk& chunk) {
  // IHDR carries exactly 13 bytes: width, height, bit depth, colour type, compression, filter
  // method and interlace method.
  if (chunk.type != "IHDR" || chunk.data.size() != 13) return std::nullopt;
  const std::uint8_t* d = chunk.data.data();
  const Header header{BigEndian(d), BigEndian(d + 4), d[9] == kColourRgba ? 4 : 3};
  // Only bit depth 8 and colour type 2 or 6 are decoded, with compression, filter method and
  // interlace all zero.
  const bool supported =
      d[8] == 8 && (d[9] == kColourRgb || d[9] == kColourRgba) && d[10] == 0 && d[11] == 0 && d[12] == 0;
  const bool sized = header.width != 0 && header.height != 0 && header.width <= kLargestSide &&
                     header.height <= kLargestSide && std::uint64_t{header.width} * header.height <= kMostPixels;
  if (!supported || !sized) return std::nullopt;
  return header;
}

// Inflates the image data chunks into exactly `rows`; false when the stream is damaged, ends early
// or holds more.
class RowInflater {
 public:
  explicit RowInflater(std::vector<std::uint8_t>& rows) {
    stream_.next_out = rows.data();
    stream_.avail_out = static_cast<uInt>(rows.size());
    ready_ = inflateInit(&stream_) == Z_OK;
  }
  ~RowInflater() {
    if (ready_) inflateEnd(&stream_);
  }
  RowInflater(const RowInflater&) = delete;
  RowInflater& operator=(const RowInflater&) = delete;

  bool Add(std::span<const std::uint8_t> data) {
    // After the stream has ended only an empty chunk is accepted; data past the end means the
    // image holds more than its rows.
    if (!ready_ || ended_) return data.empty();
    stream_.next_in = const_cast<Bytef*>(data.data());
    stream_.avail_in = static_cast<uInt>(data.size());
    const int result = inflate(&stream_, Z_NO_FLUSH);
    ended_ = result == Z_STREAM_END;
    // The end of the stream must fill the rows exactly and use up all input of this chunk.
    if (ended_) return stream_.avail_out == 0 && stream_.avail_in == 0;
    // Z_BUF_ERROR is accepted only when this chunk's input ran out while rows remain to be filled;
    // with the rows already full, it means more data than the picture holds.
    return result == Z_OK || (result == Z_BUF_ERROR && stream_.avail_in == 0 && stream_.avail_out != 0);
  }
  // A stream that never reached its end, or ended short of filling the rows, is incomplete.
  bool Complete() const { return ended_ && stream_.avail_out == 0; }

 private:
  z_stream stream_{};
  bool ready_ = false;
  bool ended_ = false;
};

// The Paeth predictor returns whichever neighbour is nearest to left + up - upLeft, with ties
// going to left, then up.
int Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return left;
  return toUp <= toUpLeft ? up : upLeft;
}

// Undoes the filter of one row in place; `previous` is the row above, unfiltered (zeros for the first).
bool Unfilter(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t size, int step) {
  for (std::size_t i = 0; i < size; ++i) {
    // step is the number of bytes per pixel, so left and upLeft are the same channel of the
    // previous pixel, and zero for the first pixel.
    const int left = i >= static_cast<std::size_t>(step) ? row[i - step] : 0;
    const int up = previous[i];
    const int upLeft = i >= static_cast<std::size_t>(step) ? previous[i - step] : 0;
    switch (filter) {
      case 0:
        break;
      case 1:
        // The cast wraps the sum modulo 256, as the filters define it.
        row[i] = static_cast<std::uint8_t>(row[i] + left);
        break;
      case 2:
        row[i] = static_cast<std::uint8_t>(row[i] + up);
        break;
      case 3:
        // The average is taken of the unwrapped ints and rounded down before it is added.
        row[i] = static_cast<std::uint8_t>(row[i] + (left + up) / 2);
        break;
      case 4:
        row[i] = static_cast<std::uint8_t>(row[i] + Paeth(left, up, upLeft));
        break;
      default:
        return false;
    }
  }
  return true;
}

std::uint32_t Premultiplied(std::uint32_t red, std::uint32_t green, std::uint32_t blue, std::uint32_t alpha) {
  // Rounds to nearest: red 200 with alpha 128 becomes (25600 + 127) / 255 = 100.
  const auto scale = [alpha](std::uint32_t value) { return (value * alpha + 127) / 255; };
  return (alpha << 24) | (scale(red) << 16) | (scale(green) << 8) | scale(blue);
}

std::optional<PngPixels> PixelsOf(const Header& header, std::vector<std::uint8_t>& rows) {
  const std::size_t rowSize = std::size_t{header.width} * header.channels;
  // The filters of the first row read a row of zeros above it.
  const std::vector<std::uint8_t> zeros(rowSize, 0);
  PngPixels picture{static_cast<int>(header.width), static_cast<int>(header.height), {}};
  picture.pixels.reserve(std::size_t{header.width} * header.height);
  const std::uint8_t* previous = zeros.data();
  for (std::uint32_t y = 0; y < header.height; ++y) {
    // Each row is preceded by its filter byte, hence the stride of rowSize + 1.
    std::uint8_t* line = &rows[y * (rowSize + 1)];
    std::uint8_t* row = line + 1;
    // Rows must be unfiltered in order, because each filter reads the row above after it has been
    // unfiltered.
    if (!Unfilter(line[0], row, previous, rowSize, header.channels)) return std::nullopt;
    for (std::size_t x = 0; x < rowSize; x += header.channels) {
      // RGB pictures are opaque.
      const std::uint32_t alpha = header.channels == 4 ? row[x + 3] : 255;
      picture.pixels.push_back(Premultiplied(row[x], row[x + 1], row[x + 2], alpha));
    }
    // previous points into rows, which now holds this row's unfiltered bytes.
    previous = row;
  }
  return picture;
}

}  // namespace

bool HasPngSignature(std::span<const std::uint8_t> data) {
  return data.size() >= sizeof kSignature && std::memcmp(data.data(), kSignature, sizeof kSignature) == 0;
}

std::optional<PngPixels> DecodePng(std::span<const std::uint8_t> data) {
  if (!HasPngSignature(data)) return std::nullopt;
  std::size_t offset = sizeof kSignature;
  const std::optional<Chunk> first = NextChunk(data, offset);
  const std::optional<Header> header = first ? ReadHeader(*first) : std::nullopt;
  if (!header) return std::nullopt;
  // Each row takes one filter byte plus width * channels bytes: a 3-pixel RGBA picture needs 13
  // bytes a row.
  std::vector<std::uint8_t> rows((std::size_t{header->width} * header->channels + 1) * header->height);
  RowInflater inflater(rows);
  for (;;) {
    const std::optional<Chunk> chunk = NextChunk(data, offset);
    // Data that ends without an IEND chunk also stops here, because NextChunk returns nothing.
    if (!chunk || ChangesColours(chunk->type) || UnknownCritical(chunk->type)) return std::nullopt;
    if (chunk->type == "IEND") break;
    if (chunk->type == "IDAT" && !inflater.Add(chunk->data)) return std::nullopt;
  }
  // An IEND that comes before the rows are filled gives nothing.
  if (!inflater.Complete()) return std::nullopt;
  return PixelsOf(*header, rows);
}
