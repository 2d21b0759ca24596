#pragma once
// The block structure of a GIF file (GIF87a/GIF89a): logical screen, global colour table and
// frames, without decoding any image data.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// One frame: an image descriptor (or plain text block) with its data, and the graphic control
// extension before it, as byte ranges of the file.
struct GifFrameBlocks {
  std::size_t controlOffset = 0;
  std::size_t controlSize = 0;  // 0 when the frame has no graphic control extension
  std::size_t imageOffset = 0;
  std::size_t imageSize = 0;
  int delay = -1;  // hundredths of a second; -1 without a graphic control extension
  int disposal = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

struct GifLayout {
  int screenWidth = 0;
  int screenHeight = 0;
  std::size_t colorTableSize = 0;  // bytes of the global colour table, 0 when there is none
  std::vector<GifFrameBlocks> frames;
};

// "GIF" followed by "89a" or "87a".
bool HasGifSignature(std::span<const std::uint8_t> data);

// Nothing when the data is not a GIF or its header or global colour table is cut off. The frames
// end at the trailer, at a block of an unknown kind or at a block that runs past the data: the
// frames before such a block are kept.
std::optional<GifLayout> ParseGifLayout(std::span<const std::uint8_t> data);

// A complete GIF holding one frame: the header and logical screen, the global colour table, the
// frame's graphic control extension and image as in the file, and a trailer.
std::vector<std::uint8_t> SingleFrameGif(std::span<const std::uint8_t> data, const GifLayout& layout,
                                         const GifFrameBlocks& frame);
