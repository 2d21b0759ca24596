// Offset lists are texts: any bytes must parse without reading outside the text, and whatever
// points they give must search a picture safely and with the reference's answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "automation/pattern_search.h"
#include "automation/pattern_text.h"
#include "tests/pattern_search_reference.h"

namespace {

constexpr int kWidth = 13;
constexpr int kHeight = 7;

// A small picture of a few colours, among them the ones the inputs most often name.
std::vector<std::uint32_t> Picture() {
  constexpr std::uint32_t kColors[] = {0x000000, 0xFFFFFF, 0x07C3FF, 0x123456, 0xC7FFFF};
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = kColors[(i * 7 + i / kWidth) % 5];
  return pixels;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::vector<int> numbers = ParsePatternNumbers(text);
  const int anchor = ParsePatternColor(text);
  static const std::vector<std::uint32_t> pixels = Picture();
  const ColorPattern pattern = MakeColorPattern(anchor, numbers, ToleranceFromSimilarity(0.3f));
  if (FindPatternIndex(pixels, kWidth, kHeight, pattern) !=
      ReferenceFindPatternIndex(pixels, kWidth, kHeight, pattern)) {
    std::abort();
  }
  return 0;
}
