// The pictures drawn for 150 % and 200 %: each state of each picture is the 1x state's size scaled
// as the skin scales the design, and the skin's own decoder reads them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/skin/png_pixels.h"
#include "ui/skin/scaled_geometry.h"

namespace {

std::optional<PngPixels> ReadPicture(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return DecodePng(data);
}

TEST(ScaledPictures, EveryStateIsTheDesignsSizeScaled) {
  struct Picture {
    const char* name;
    int states;
  };
  const Picture pictures[] = {
      {"frame_137", 1},   {"start_game_145", 4}, {"button_146", 4},      {"logo_153", 1},      {"tab_160", 1},
      {"tab_161", 1},     {"tab_162", 1},        {"tab_checked_163", 1}, {"tab_hover_164", 1}, {"tab_165", 1},
      {"f4_hint_169", 1}, {"screenshot_170", 3}, {"header_171", 1},      {"title_172", 4},     {"title_173", 4},
      {"title_174", 4},   {"title_175", 4},      {"dialog_182", 1},      {"close_183", 4},     {"tip_187", 1},
      {"tab_189", 1},     {"download_190", 1},   {"accelerator_192", 4}, {"close_193", 4},     {"tab_198", 1},
      {"login_200", 4},   {"signin_201", 4},     {"checkbox_203", 4},
  };
  const std::pair<const char*, int> sets[] = {{"150/", 144}, {"200/", 192}};
  for (const Picture& picture : pictures) {
    SCOPED_TRACE(picture.name);
    const std::string file = std::string(picture.name) + ".png";
    const auto design = ReadPicture(TAVRIX_IMAGES_DIR "/" + file);
    ASSERT_TRUE(design.has_value());
    ASSERT_EQ(design->width % picture.states, 0);
    for (const auto& [folder, dpi] : sets) {
      SCOPED_TRACE(folder);
      const auto scaled = ReadPicture(TAVRIX_IMAGES_DIR "/" + std::string(folder) + file);
      ASSERT_TRUE(scaled.has_value());
      EXPECT_EQ(scaled->width, picture.states * ScaleEdge(design->width / picture.states, dpi));
      EXPECT_EQ(scaled->height, ScaleEdge(design->height, dpi));
    }
  }
}

}  // namespace
