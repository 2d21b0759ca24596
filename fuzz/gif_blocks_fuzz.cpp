// Pictures handed to the GIF control are outside data: any bytes must parse without reading past
// them, every frame must lie inside them, and each frame's own GIF must parse back to that frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ui/skin/gif_blocks.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const auto layout = ParseGifLayout(bytes);
  if (!layout) return 0;
  Check(13 + layout->colorTableSize <= size);
  for (const GifFrameBlocks& frame : layout->frames) {
    Check(frame.imageSize > 0 && frame.imageOffset + frame.imageSize <= size);
    Check(frame.controlSize == 0 || frame.controlOffset + frame.controlSize <= frame.imageOffset);
    const auto single = SingleFrameGif(bytes, *layout, frame);
    Check(single.size() == 13 + layout->colorTableSize + frame.controlSize + frame.imageSize + 1);
    const auto again = ParseGifLayout(single);
    Check(again && again->frames.size() == 1);
    Check(again->frames[0].left == frame.left && again->frames[0].width == frame.width);
    Check(again->frames[0].delay == frame.delay && again->frames[0].disposal == frame.disposal);
  }
  return 0;
}
