// The tool's pictures are all there, at the sizes and with the state counts their windows need.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <span>
#include <vector>

#include "res/resource.h"
#include "tests/ui/png_resources.h"
#include "ui/framework/win_app.h"
#include "ui/skin/gif_blocks.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/skin_image.h"

namespace {

// Channels that differ by more than the rounding of a premultiplication.
int FarChannels(std::uint32_t a, std::uint32_t b) {
  // A channel counts when its bytes differ by 2 or more; for example 0x80 against 0x81 is near,
  // and 0x80 against 0x82 is far.
  int distant = 0;
  for (int shift = 0; shift < 32; shift += 8)
    distant += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 1;
  return distant;
}

// Every PNG of the tool is of the kind the fast decoder takes, and it shows what GDI+ shows.
TEST(Artwork, PicturesDecodeAsGdiplusDecodesThem) {
  const std::vector<UINT> ids = PngResourceIds();
  ASSERT_FALSE(ids.empty());
  for (UINT id : ids) {
    SCOPED_TRACE(id);
    const std::span<const std::uint8_t> bytes = ResourceBytes(id, "PNG");
    // DecodePng must accept every PNG resource, not just decode it by some other route.
    ASSERT_TRUE(DecodePng(bytes).has_value()) << "the fast decoder takes it";
    const SkinPicture picture = LoadSkinImage(id, "PNG");
    ASSERT_TRUE(picture);
    // GDI+ serves as the reference; both sides are compared as premultiplied pixels of the same
    // size.
    const PngPixels theirs = GdiplusPixels(bytes);
    ASSERT_FALSE(theirs.pixels.empty());
    const PngPixels ours = PremultipliedPixels(*picture);
    ASSERT_EQ(ours.width, theirs.width);
    ASSERT_EQ(ours.height, theirs.height);
    ASSERT_EQ(ours.pixels.size(), theirs.pixels.size());
    int distant = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) distant += FarChannels(ours.pixels[i], theirs.pixels[i]);
    // Any channel off by more than 1 in any pixel fails the picture.
    EXPECT_EQ(distant, 0);
  }
}

TEST(Artwork, PicturesHaveTheSizesTheirWindowsNeed) {
  struct Case {
    UINT id;
    int width;   // 0: any
    int height;  // 0: any
    int states;  // the width holds this many frames of equal width
  };
  // IDB_ACCELERATOR is 4 × 76 = 304 pixels wide, holding four states of 76 like the single tab
  // pictures.
  const Case cases[] = {
      {IDB_FRAME, 9, 186, 1},           {IDB_TIP, 160, 47, 1},         {IDB_DOWNLOAD, 188, 77, 1},
      {IDB_DIALOG, 343, 212, 1},        {IDB_TAB_NEWS, 76, 84, 1},     {IDB_TAB_BONUS, 76, 84, 1},
      {IDB_TAB_NAMING, 76, 84, 1},      {IDB_TAB_VIDEO, 76, 84, 1},    {IDB_TAB_SIGNATURE, 76, 84, 1},
      {IDB_TAB_GIFTS, 76, 84, 1},       {IDB_TAB_HOVER, 76, 84, 1},    {IDB_TAB_CHECKED, 76, 84, 1},
      {IDB_ACCELERATOR, 4 * 76, 84, 4}, {IDB_TITLE_MINIMIZE, 0, 0, 4}, {IDB_TITLE_FORUM, 0, 0, 4},
      {IDB_TITLE_HIDE, 0, 0, 4},        {IDB_TITLE_MENU, 0, 0, 4},     {IDB_START_GAME, 0, 0, 4},
      {IDB_SCREENSHOT, 0, 0, 3},        {IDB_F4_HINT, 0, 0, 1},        {IDB_BUTTON, 0, 0, 4},
      {IDB_DIALOG_CLOSE, 0, 0, 4},      {IDB_PANEL_CLOSE, 0, 0, 4},    {IDB_LOGIN, 0, 0, 4},
      {IDB_SIGN_IN, 0, 0, 4},           {IDB_LOGO, 0, 0, 1},           {IDB_HEADER, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const SkinPicture picture = LoadSkinImage(c.id, "PNG");
    ASSERT_TRUE(picture);
    const int width = static_cast<int>(picture->GetWidth());
    const int height = static_cast<int>(picture->GetHeight());
    EXPECT_TRUE(c.width == 0 || width == c.width) << width;
    EXPECT_TRUE(c.height == 0 || height == c.height) << height;
    // The width must split into equal frames; with one state this always holds.
    EXPECT_EQ(width % c.states, 0);
  }
  const SkinPicture start = LoadSkinImage(IDB_START_GAME, "PNG");
  const SkinPicture button = LoadSkinImage(IDB_BUTTON, "PNG");
  // Compares single frames: both pictures hold four states, so each width is divided by 4.
  EXPECT_GT(start->GetWidth() / 4, button->GetWidth() / 4) << "start game is the largest button";
}

// Every picture at 100, 125, 150, 175 and 200 %: each state of the design's size scaled, from its
// own set at 150 and 200 %; exactly the 1x picture at 100 %.
TEST(Artwork, PicturesAtEachScaleHaveTheDesignsSizeScaled) {
  // Pictures not listed here hold one state.
  const std::pair<UINT, int> strips[] = {
      {IDB_ACCELERATOR, 4}, {IDB_TITLE_MINIMIZE, 4}, {IDB_TITLE_FORUM, 4}, {IDB_TITLE_HIDE, 4},   {IDB_TITLE_MENU, 4},
      {IDB_START_GAME, 4},  {IDB_SCREENSHOT, 3},     {IDB_BUTTON, 4},      {IDB_DIALOG_CLOSE, 4}, {IDB_PANEL_CLOSE, 4},
      {IDB_LOGIN, 4},       {IDB_SIGN_IN, 4},        {IDB_CHECKBOX, 4},
  };
  for (UINT id : PngResourceIds()) {
    int states = 1;
    // Keeps the count of the entry whose id matches, and 1 when none does.
    for (const auto& [strip, count] : strips) states = strip == id ? count : states;
    const SkinPicture design = LoadSkinImage(id, "PNG");
    ASSERT_TRUE(design) << id;
    const int width = static_cast<int>(design->GetWidth()) / states;
    const int height = static_cast<int>(design->GetHeight());
    for (int dpi : {96, 120, 144, 168, 192}) {
      SCOPED_TRACE(testing::Message() << id << " at " << dpi);
      // When the dpi is itself a picture set's own dpi, the resource of that set's type must
      // exist.
      if (dpi == PictureSetDpi(dpi)) {
        ASSERT_EQ(ResourceBytes(id, dpi == 96 ? "PNG" : dpi == 144 ? "PNG150" : "PNG200").empty(), false);
      }
      const SkinPicture scaled = LoadSkinImageAt(id, dpi, states);
      ASSERT_TRUE(scaled);
      // The width is states times the scaled frame width, so every frame scales alone and all
      // frames stay equal.
      EXPECT_EQ(static_cast<int>(scaled->GetWidth()), states * ScaleEdge(width, dpi));
      EXPECT_EQ(static_cast<int>(scaled->GetHeight()), ScaleEdge(height, dpi));
    }
    const SkinPicture same = LoadSkinImageAt(id, 96, states);
    // At 96 dpi the picture must be pixel for pixel the design.
    EXPECT_EQ(PremultipliedPixels(*same).pixels, PremultipliedPixels(*design).pixels) << id;
  }
}

TEST(Artwork, AnimationsAndIcon) {
  struct Case {
    UINT id;
    std::size_t fewestFrames;
    std::size_t mostFrames;
  };
  for (const Case& c : {Case{IDG_DOWNLOAD, 8, 12}, Case{IDG_USER, 2, 16}}) {
    SCOPED_TRACE(c.id);
    const std::span<const std::uint8_t> bytes = ResourceBytes(c.id, "GIFTYPE");
    ASSERT_FALSE(bytes.empty());
    const auto layout = ParseGifLayout(bytes);
    ASSERT_TRUE(layout);
    // The frame count must lie within each animation's range, inclusive.
    EXPECT_GE(layout->frames.size(), c.fewestFrames);
    EXPECT_LE(layout->frames.size(), c.mostFrames);
  }
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    // Asks for the icon at exactly this size; its colour bitmap must then be that wide.
    HICON icon = static_cast<HICON>(
        LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    // GetIconInfo creates both bitmaps, so the caller deletes them along with the icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
