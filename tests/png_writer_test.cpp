// The PNG writer, read back by the artwork's decoder (which checks every chunk's CRC and the
// image data's length), and the pictures it refuses.
#include "codec/png_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ui/skin/png_pixels.h"

namespace {

// Passes DecodePng the string's bytes as std::uint8_t data with their count, the form the decoder
// takes.
std::optional<PngPixels> Decode(const std::string& png) {
  return DecodePng({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()});
}

TEST(PngWriterTest, APictureDecodesBackToItsPixels) {
  struct Size {
    int width;
    int height;
  };
  // A single pixel, a small picture of odd width and a 257-pixel-wide picture each make the same
  // round trip.
  for (const Size size : {Size{1, 1}, Size{3, 2}, Size{257, 31}}) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
    // Multiplying the index by a large odd constant and keeping 32 bits gives neighbouring pixels
    // unlike values, often with a nonzero top byte that the encoder must drop.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(i * 0x9E3779B1u);
    const std::string png = EncodePng(size.width, size.height, pixels);
    const std::optional<PngPixels> decoded = Decode(png);
    ASSERT_TRUE(decoded.has_value()) << size.width << "x" << size.height;
    EXPECT_EQ(decoded->width, size.width);
    EXPECT_EQ(decoded->height, size.height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      // Only the low three bytes survive, and the decoder sets the top byte to 0xFF, so 0x12ABCDEF
      // comes back as 0xFFABCDEF.
      ASSERT_EQ(decoded->pixels[i], 0xFF000000u | (pixels[i] & 0xFFFFFF)) << "the fourth byte is ignored, pixel " << i;
    }
  }
}

TEST(PngWriterTest, ADamagedFileIsRefusedByItsCrc) {
  const std::vector<std::uint32_t> pixels = {0x112233, 0x445566};
  std::string png = EncodePng(2, 1, pixels);
  ASSERT_TRUE(Decode(png).has_value());
  // One flipped bit keeps every length intact, so only the CRC check can catch it.
  png[png.size() - 20] ^= 0x01;  // inside the image data
  EXPECT_FALSE(Decode(png).has_value());
}

// A 2x2 picture needs four pixels and 0x6 needs none, but six are given; -2 times -3 is also six,
// so only a check on the signs refuses it.
TEST(PngWriterTest, SizesThatDoNotMatchThePixelsGiveNothing) {
  const std::vector<std::uint32_t> pixels(6, 0);
  EXPECT_TRUE(EncodePng(2, 2, pixels).empty());
  EXPECT_TRUE(EncodePng(0, 6, pixels).empty());
  EXPECT_TRUE(EncodePng(-2, -3, pixels).empty());
}

}  // namespace
