// Pictures between the drawn sets: the set's resource type, the design's length of a set's length,
// and the averaging down of a strip of states to the design's size at 125 % and 175 %.
#include "ui/skin/picture_scaling.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/skin/scaled_geometry.h"

namespace {

PngPixels Filled(int width, int height, std::uint32_t pixel) {
  return {width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, pixel)};
}

std::uint32_t At(const PngPixels& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
}

// The sum of one channel over the picture, each pixel weighted by the design area it stands for.
double ChannelTotal(const PngPixels& picture, int shift, double pixelArea) {
  double total = 0;
  for (std::uint32_t pixel : picture.pixels) total += ((pixel >> shift) & 0xFF) * pixelArea;
  return total;
}

TEST(PictureScaling, ResourceTypeOfEachSet) {
  EXPECT_EQ(PictureSetType("PNG", 96), "PNG");
  EXPECT_EQ(PictureSetType("PNG", 144), "PNG150");
  EXPECT_EQ(PictureSetType("PNG", 192), "PNG200");
}

TEST(PictureScaling, DesignLengthUndoesTheSetsScaling) {
  for (int setDpi : {96, 144, 192}) {
    for (int length = 1; length <= 800; ++length) {
      ASSERT_EQ(DesignLength(ScaleEdge(length, setDpi), setDpi), length) << length << " at " << setDpi;
    }
  }
}

TEST(PictureScaling, TheSetsOwnDpiKeepsThePicture) {
  PngPixels picture = Filled(6, 3, 0xFF102030);
  picture.pixels[4] = 0x80400000;
  const PngPixels same = ScalePictureDown(picture, 2, 144, 144);
  EXPECT_EQ(same.width, 6);
  EXPECT_EQ(same.pixels, picture.pixels);
}

// Each state is averaged on its own: no colour of one state bleeds into its neighbour.
TEST(PictureScaling, StatesKeepTheirOwnColours) {
  const std::uint32_t colours[] = {0xFFFF0000, 0xFF0000FF, 0x00000000, 0xFF00FF00};
  const int stateWidth = ScaleEdge(23, 192);
  PngPixels strip = Filled(stateWidth * 4, ScaleEdge(19, 192), 0);
  for (int y = 0; y < strip.height; ++y) {
    for (int x = 0; x < strip.width; ++x)
      strip.pixels[static_cast<std::size_t>(y) * strip.width + x] = colours[x / stateWidth];
  }
  const PngPixels scaled = ScalePictureDown(strip, 4, 192, 168);
  const int scaledState = ScaleEdge(23, 168);
  ASSERT_EQ(scaled.width, 4 * scaledState);
  ASSERT_EQ(scaled.height, ScaleEdge(19, 168));
  for (int y = 0; y < scaled.height; ++y) {
    for (int x = 0; x < scaled.width; ++x) ASSERT_EQ(At(scaled, x, y), colours[x / scaledState]) << x << "," << y;
  }
}

// Averaging keeps the picture's ink: a fine pattern with partly transparent pixels has the same
// total of every (premultiplied) channel over the same design area, to within rounding.
TEST(PictureScaling, AveragingKeepsEveryChannelsTotal) {
  const struct {
    int setDpi;
    int dpi;
  } cases[] = {{144, 120}, {192, 168}, {192, 144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setDpi << " to " << c.dpi);
    PngPixels picture = Filled(ScaleEdge(40, c.setDpi), ScaleEdge(30, c.setDpi), 0);
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
            (x + y) % 3 == 0 ? 0xFFFFFFFF : ((x * 7 + y) % 5 == 0 ? 0x80402010 : 0x00000000);
      }
    }
    const PngPixels scaled = ScalePictureDown(picture, 1, c.setDpi, c.dpi);
    ASSERT_EQ(scaled.width, ScaleEdge(40, c.dpi));
    ASSERT_EQ(scaled.height, ScaleEdge(30, c.dpi));
    const double setArea = 40.0 * 30 / (picture.width * picture.height);
    const double scaledArea = 40.0 * 30 / (scaled.width * scaled.height);
    for (int shift : {24, 16, 8, 0}) {
      const double before = ChannelTotal(picture, shift, setArea);
      EXPECT_NEAR(ChannelTotal(scaled, shift, scaledArea), before, 0.5 * 40 * 30 / 100.0 + before * 0.005) << shift;
    }
  }
}

std::optional<PngPixels> ReadDrawnPicture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return DecodePng(data);
}

// The drawn pictures at 125 % and 175 % from the next larger set: every state of the design's
// size at that scale, as the skin places it.
TEST(PictureScaling, DrawnStripsBetweenSetsHaveTheDesignsSize) {
  const std::pair<const char*, int> strips[] = {{"start_game_145", 4}, {"title_172", 4}, {"screenshot_170", 3},
                                                {"checkbox_203", 4},   {"frame_137", 1}, {"tip_187", 1}};
  const struct {
    const char* folder;
    int setDpi;
    int dpi;
  } scales[] = {{"150/", 144, 120}, {"200/", 192, 168}};
  for (const auto& [name, states] : strips) {
    const auto design = ReadDrawnPicture(TAVRIX_IMAGES_DIR "/" + std::string(name) + ".png");
    ASSERT_TRUE(design.has_value()) << name;
    for (const auto& scale : scales) {
      SCOPED_TRACE(testing::Message() << name << " at " << scale.dpi);
      const auto set = ReadDrawnPicture(TAVRIX_IMAGES_DIR "/" + std::string(scale.folder) + name + ".png");
      ASSERT_TRUE(set.has_value());
      const PngPixels scaled = ScalePictureDown(*set, states, scale.setDpi, scale.dpi);
      EXPECT_EQ(scaled.width, states * ScaleEdge(design->width / states, scale.dpi));
      EXPECT_EQ(scaled.height, ScaleEdge(design->height, scale.dpi));
    }
  }
}

}  // namespace
