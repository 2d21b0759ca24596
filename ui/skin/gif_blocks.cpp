/*
 * Walks a GIF file's block structure without decoding any pixels. ParseGifLayout records, for each
 * image or plain-text block, its offset and size together with those of the graphic control block
 * before it, and its position, delay and disposal. SingleFrameGif then uses one entry of that
 * layout to build a standalone one-frame GIF: the original header and global colour table, that
 * frame's control block, its image block and a trailer. A parse that meets damaged or unknown data
 * stops there and keeps the frames read so far.
 */
#include "ui/skin/gif_blocks.h"

namespace {

constexpr std::size_t kHeaderSize = 13;
constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kImageDescriptor = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kGraphicControl = 0xF9;
constexpr std::uint8_t kComment = 0xFE;
constexpr std::uint8_t kApplication = 0xFF;
constexpr std::uint8_t kPlainText = 0x01;

int Word(std::span<const std::uint8_t> data, std::size_t at) { return data[at] | (data[at + 1] << 8); }

// The low three bits give the table size: packed 0x82 has the flag set and gives 3 << 3 = 24
// bytes, which is 8 colours.
std::size_t ColorTableBytes(std::uint8_t packed) { return (packed & 0x80) ? 3u << ((packed & 0x07) + 1) : 0; }

// The end of the data sub-blocks starting at `at` (after their zero terminator), or nothing
// when they run past the data.
std::optional<std::size_t> SkipSubBlocks(std::span<const std::uint8_t> data, std::size_t at) {
  // Each sub-block is a length byte followed by that many bytes: [3,a,b,c,0] read from 0 gives 5.
  while (at < data.size()) {
    const std::size_t length = data[at];
    at += 1 + length;
    if (length == 0) return at;
  }
  return std::nullopt;
}

struct Control {
  std::size_t offset = 0;
  std::size_t size = 0;
  int delay = -1;
  int disposal = 0;
};

// Image descriptor: 10 bytes, the minimum code size, a local colour table, the data.
std::optional<GifFrameBlocks> ReadImage(std::span<const std::uint8_t> data, std::size_t at) {
  // The 10-byte descriptor plus the minimum code size byte must all be present; the packed byte at
  // offset 9 gives the size of the local colour table.
  if (at + 11 > data.size()) return std::nullopt;
  const auto end = SkipSubBlocks(data, at + 11 + ColorTableBytes(data[at + 9]));
  if (!end) return std::nullopt;
  GifFrameBlocks frame;
  frame.imageOffset = at;
  // The frame's block runs from the descriptor to just past its terminating zero sub-block.
  frame.imageSize = *end - at;
  frame.left = Word(data, at + 1);
  frame.top = Word(data, at + 3);
  frame.width = Word(data, at + 5);
  frame.height = Word(data, at + 7);
  return frame;
}

// Plain text extension: its first sub-block (12 bytes) holds the text grid's place and size.
std::optional<GifFrameBlocks> ReadPlainText(std::span<const std::uint8_t> data, std::size_t at) {
  const auto end = SkipSubBlocks(data, at + 2);
  if (!end) return std::nullopt;
  GifFrameBlocks frame;
  frame.imageOffset = at;
  frame.imageSize = *end - at;
  // Only a first sub-block of at least 12 bytes carries the grid; otherwise the frame keeps zero
  // position and size.
  if (data[at + 2] >= 12) {
    frame.left = Word(data, at + 3);
    frame.top = Word(data, at + 5);
    frame.width = Word(data, at + 7);
    frame.height = Word(data, at + 9);
  }
  return frame;
}

// Graphic control extension: packed byte (disposal in bits 2 to 4) and delay in its first sub-block.
std::optional<Control> ReadControl(std::span<const std::uint8_t> data, std::size_t at) {
  const auto end = SkipSubBlocks(data, at + 2);
  if (!end) return std::nullopt;
  Control control{at, *end - at};
  // SkipSubBlocks succeeded, so a length of at least 4 guarantees that bytes at + 3 to at + 5
  // exist.
  if (data[at + 2] >= 4) {
    control.disposal = (data[at + 3] >> 2) & 0x07;
    control.delay = Word(data, at + 4);
  }
  return control;
}

void AddFrame(GifLayout& layout, GifFrameBlocks frame, Control& control) {
  frame.controlOffset = control.offset;
  frame.controlSize = control.size;
  frame.delay = control.delay;
  frame.disposal = control.disposal;
  layout.frames.push_back(frame);
  // A control block applies only to the next frame; frames without one keep offset 0 and size 0,
  // so SingleFrameGif copies nothing for it.
  control = Control{};
}

// Reads the block at `at` into the layout; the position after it, or nothing to end the parse.
std::optional<std::size_t> ReadBlock(std::span<const std::uint8_t> data, std::size_t at, GifLayout& layout,
                                     Control& control) {
  if (data[at] == kImageDescriptor) {
    const auto frame = ReadImage(data, at);
    if (!frame) return std::nullopt;
    AddFrame(layout, *frame, control);
    return at + frame->imageSize;
  }
  // An extension needs its label and its first length byte; anything else, such as an unknown
  // block, ends the parse.
  if (data[at] != kExtension || at + 2 >= data.size()) return std::nullopt;
  switch (data[at + 1]) {
    case kGraphicControl: {
      const auto read = ReadControl(data, at);
      if (!read) return std::nullopt;
      control = *read;
      return at + read->size;
    }
    case kPlainText: {
      const auto frame = ReadPlainText(data, at);
      if (!frame) return std::nullopt;
      AddFrame(layout, *frame, control);
      return at + frame->imageSize;
    }
    case kComment:
    case kApplication:
      // Comment and application blocks are skipped without being recorded.
      return SkipSubBlocks(data, at + 2);
    default:
      return std::nullopt;
  }
}

}  // namespace

bool HasGifSignature(std::span<const std::uint8_t> data) {
  if (data.size() < 6 || data[0] != 'G' || data[1] != 'I' || data[2] != 'F') return false;
  return (data[3] == '8' && data[4] == '9' && data[5] == 'a') || (data[3] == '8' && data[4] == '7' && data[5] == 'a');
}

std::optional<GifLayout> ParseGifLayout(std::span<const std::uint8_t> data) {
  // The header is 13 bytes: a 6-byte signature, width at offset 6, height at offset 8 and the
  // packed byte at offset 10.
  if (!HasGifSignature(data) || data.size() < kHeaderSize) return std::nullopt;
  GifLayout layout;
  layout.screenWidth = Word(data, 6);
  layout.screenHeight = Word(data, 8);
  layout.colorTableSize = ColorTableBytes(data[10]);
  if (kHeaderSize + layout.colorTableSize > data.size()) return std::nullopt;
  Control control;
  std::optional<std::size_t> at = kHeaderSize + layout.colorTableSize;
  while (at && *at < data.size() && data[*at] != kTrailer) at = ReadBlock(data, *at, layout, control);
  return layout;
}

std::vector<std::uint8_t> SingleFrameGif(std::span<const std::uint8_t> data, const GifLayout& layout,
                                         const GifFrameBlocks& frame) {
  // Offsets in the layout are assumed to come from ParseGifLayout on this same data, so every
  // subspan lies inside it.
  std::vector<std::uint8_t> gif(data.begin(), data.begin() + kHeaderSize + layout.colorTableSize);
  const auto control = data.subspan(frame.controlOffset, frame.controlSize);
  const auto image = data.subspan(frame.imageOffset, frame.imageSize);
  gif.insert(gif.end(), control.begin(), control.end());
  gif.insert(gif.end(), image.begin(), image.end());
  gif.push_back(kTrailer);
  return gif;
}
