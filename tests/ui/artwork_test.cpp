// The tool's pictures are all there, at the sizes and with the state counts their windows need.
#include <gtest/gtest.h>

#include <span>

#include "res/resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/gif_blocks.h"
#include "ui/skin/skin_image.h"

namespace {

TEST(Artwork, PicturesHaveTheSizesTheirWindowsNeed) {
  struct Case {
    UINT id;
    int width;   // 0: any
    int height;  // 0: any
    int states;  // the width holds this many frames of equal width
  };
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
    EXPECT_EQ(width % c.states, 0);
  }
  const SkinPicture start = LoadSkinImage(IDB_START_GAME, "PNG");
  const SkinPicture button = LoadSkinImage(IDB_BUTTON, "PNG");
  EXPECT_GT(start->GetWidth() / 4, button->GetWidth() / 4) << "start game is the largest button";
}

TEST(Artwork, AnimationsAndIcon) {
  struct Case {
    UINT id;
    std::size_t fewestFrames;
    std::size_t mostFrames;
  };
  for (const Case& c : {Case{IDG_DOWNLOAD, 8, 12}, Case{IDG_USER, 2, 16}}) {
    SCOPED_TRACE(c.id);
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(c.id), "GIFTYPE");
    ASSERT_NE(resource, nullptr);
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource)));
    const auto layout = ParseGifLayout(std::span(bytes, SizeofResource(module, resource)));
    ASSERT_TRUE(layout);
    EXPECT_GE(layout->frames.size(), c.fewestFrames);
    EXPECT_LE(layout->frames.size(), c.mostFrames);
  }
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    HICON icon = static_cast<HICON>(
        LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP bitmap{};
    GetObjectA(info.hbmColor, sizeof bitmap, &bitmap);
    EXPECT_EQ(bitmap.bmWidth, size);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
}

}  // namespace
