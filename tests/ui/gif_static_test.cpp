// The GIF control: frames from its own block parser, rendering with disposal, the animation
// thread and its stop, still pictures, damaged data.
#include <gtest/gtest.h>

#include <cstring>
#include <span>

#include "res/resource.h"
#include "tests/gif_builder.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/framework/dialog.h"
#include "ui/framework/win_app.h"
#include "ui/skin/gif_blocks.h"
#include "ui/skin/gif_static.h"

namespace {

// Loads hand-built GIF and BMP bytes and resource pictures into a CGifStatic subclassed on a test
// dialog's static control. It then checks frame counts, control size and the pixels the control
// paints. The animation runs on its own, so tests poll with ShowsSoon or PumpUntil instead of
// expecting a frame at a fixed time. Every Load through the fixture also fails the test if the
// caller's memory block is left locked. The three indexes pick colour-table entries that the tests
// see painted as kRed, kGreen and kBlue.
constexpr int kRedIndex = 0;
constexpr int kGreenIndex = 1;
constexpr int kBlueIndex = 2;

// A one-row 24-bit BMP file of the given pixels.
std::vector<std::uint8_t> Bmp24(const std::vector<std::uint32_t>& row) {
  // Each BMP row is padded to a multiple of four bytes: two pixels take 6 bytes and are stored in
  // 8.
  const std::uint32_t stride = (static_cast<std::uint32_t>(row.size()) * 3 + 3) & ~3u;
  // The 54 bytes are the 14-byte file header and the 40-byte info header in front of the pixels.
  const std::uint32_t size = 54 + stride;
  std::vector<std::uint8_t> bmp(size, 0);
  const auto put = [&bmp](std::size_t at, std::uint32_t value, int bytes) {
    // Little-endian: the lowest byte of value is written first.
    for (int i = 0; i < bytes; ++i) bmp[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
  };
  bmp[0] = 'B';
  bmp[1] = 'M';
  put(2, size, 4);
  put(10, 54, 4);
  put(14, 40, 4);
  put(18, static_cast<std::uint32_t>(row.size()), 4);
  // Height 1 and 24 bits per pixel; with a single row, the bottom-up row order of BMP does not
  // matter.
  put(22, 1, 4);
  put(26, 1, 2);
  put(28, 24, 2);
  put(34, stride, 4);
  // Writing 0x00RRGGBB low byte first stores blue, green, red, the byte order of 24-bit BMP
  // pixels.
  for (std::size_t i = 0; i < row.size(); ++i) put(54 + 3 * i, row[i], 3);
  return bmp;
}

std::uint32_t ButtonFace() {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  // GetSysColor gives 0x00BBGGRR. It is repacked with Rgb so that it compares with probed pixels,
  // where it is the colour the control clears to.
  return Rgb(GetRValue(face), GetGValue(face), GetBValue(face));
}

class GifStaticTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create());
    ASSERT_TRUE(gif.SubclassDlgItem(IDC_T_STATIC, &host));
  }
  void TearDown() override {
    host.DestroyWindow();
    PumpMessages();
  }
  BOOL Load(const std::vector<std::uint8_t>& data) {
    // At least one byte is asked for, so that empty input still gets a block that can be locked;
    // Load is still told the real size, zero.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, data.empty() ? 1 : data.size());
    std::memcpy(GlobalLock(block), data.data(), data.size());
    GlobalUnlock(block);
    const BOOL loaded = gif.Load(block, static_cast<DWORD>(data.size()));
    EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u) << "the caller's block is unlocked again";
    GlobalFree(block);
    return loaded;
  }
  // Each probe takes a new DrawWindow picture, so it sees whichever frame is current at that
  // moment.
  std::uint32_t Pixel(int x, int y) { return DrawWindow(gif.m_hWnd).At(x, y); }
  bool ShowsSoon(int x, int y, std::uint32_t color) {
    // Polls for up to five seconds.
    return PumpUntil([&] { return Pixel(x, y) == color; }, 5000);
  }

  CDialog host{IDD_TEST_CONTROLS};
  CGifStatic gif;
};

TEST_F(GifStaticTest, AnimatedGifLoadsEveryFrameAndPlaysUntilStopped) {
  // An 8x6 picture: a full red frame, then a green 3x2 patch at (2,1) and a blue 3x2 patch at
  // (5,4). The probes (3,1) and (6,5) fall inside those patches.
  const auto data = TestGif(8, 6)
                        .Application()
                        .Frame({.width = 8, .height = 6, .colorIndex = kRedIndex})
                        .Frame({.left = 2, .top = 1, .width = 3, .height = 2, .colorIndex = kGreenIndex})
                        .Frame({.left = 5, .top = 4, .width = 3, .height = 2, .colorIndex = kBlueIndex})
                        .Trailer();
  ASSERT_TRUE(Load(data));
  EXPECT_TRUE(gif.IsLoaded());
  EXPECT_EQ(gif.GetFrameCount(), 3);
  EXPECT_EQ(gif.GetPictureSize().cx, 8);
  EXPECT_EQ(gif.GetClientRect().right, 8) << "the control takes the picture's size";
  EXPECT_EQ(gif.GetClientRect().bottom, 6);
  EXPECT_EQ(Pixel(0, 0), ButtonFace()) << "cleared until drawn";
  ASSERT_TRUE(gif.Draw());
  EXPECT_TRUE(gif.IsPlaying());
  EXPECT_TRUE(ShowsSoon(3, 1, kGreen));
  EXPECT_TRUE(ShowsSoon(6, 5, kBlue));
  gif.StopAnimation();
  EXPECT_FALSE(gif.IsPlaying());
  ASSERT_TRUE(gif.Draw());
  EXPECT_TRUE(gif.IsPlaying()) << "plays again after a stop";
  gif.Unload();
  EXPECT_FALSE(gif.IsPlaying());
  EXPECT_FALSE(gif.IsLoaded());
  EXPECT_EQ(gif.GetFrameCount(), 0);
  // Draw fails once nothing is loaded.
  EXPECT_FALSE(gif.Draw());
}

// At twice the design's DPI: twice the size, each half in its colour up to the edges, the seam
// between them blended, and the animation still playing.
TEST_F(GifStaticTest, AtARaisedDpiThePictureIsShownScaledSmoothlyAndStillPlays) {
  // The left half stays red, while the right half, x 4 to 7, turns green and then blue. The long
  // last delay keeps blue up while the picture is probed.
  const auto data = TestGif(8, 6)
                        .Application()
                        .Frame({.width = 8, .height = 6, .colorIndex = kRedIndex, .delay = 2})
                        .Frame({.left = 4, .width = 4, .height = 6, .colorIndex = kGreenIndex, .delay = 2})
                        .Frame({.left = 4, .width = 4, .height = 6, .colorIndex = kBlueIndex, .delay = 3000})
                        .Trailer();
  ASSERT_TRUE(Load(data));
  // 192 is twice 96, so the 8x6 picture becomes 16x12 and the right half covers x 8 to 15, where
  // the probe at x 12 looks.
  gif.SetDpi(192);
  EXPECT_EQ(gif.GetClientRect().right, 16) << "the control takes the picture's size at the DPI";
  EXPECT_EQ(gif.GetClientRect().bottom, 12);
  ASSERT_TRUE(gif.Draw());
  EXPECT_TRUE(ShowsSoon(12, 6, kGreen));
  EXPECT_TRUE(ShowsSoon(12, 6, kBlue)) << "plays on";
  const DrawnPicture shown = DrawWindow(gif.m_hWnd);
  EXPECT_EQ(shown.At(0, 0), kRed);
  EXPECT_EQ(shown.At(0, 11), kRed);
  // x 7 is the last column of the scaled red half, next to the other colour, so smoothing mixes
  // some red into it.
  const std::uint32_t seam = shown.At(7, 6);
  EXPECT_TRUE(Red(seam) > 0 && Red(seam) < 255) << "blended, not blocky: " << std::hex << seam;
  // Going back to 96 shrinks the control to the picture's own size again.
  gif.SetDpi(96);
  EXPECT_EQ(gif.GetClientRect().right, 8);
  EXPECT_EQ(gif.GetClientRect().bottom, 6);
}

TEST_F(GifStaticTest, DisposalRestoresBackgroundOrPreviousImage) {
  struct Case {
    int disposal;
    std::uint32_t underSecondFrame;
  };
  // GIF disposal 1 leaves the second frame's green in place. 2 restores the background, seen here
  // as the button face, and 3 restores the red that was there before.
  const Case cases[] = {{1, kGreen}, {2, ButtonFace()}, {3, kRed}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.disposal);
    const auto data =
        TestGif(4, 4)
            .Frame({.width = 4, .height = 4, .colorIndex = kRedIndex, .delay = 2})
            .Frame({.width = 2, .height = 2, .colorIndex = kGreenIndex, .delay = 2, .disposal = c.disposal})
            .Frame({.left = 3, .top = 3, .colorIndex = kBlueIndex, .delay = 3000})
            .Trailer();
    ASSERT_TRUE(Load(data));
    ASSERT_TRUE(gif.Draw());
    // The blue third frame showing at (3,3) means the second frame's disposal has already been
    // applied.
    ASSERT_TRUE(ShowsSoon(3, 3, kBlue));
    EXPECT_EQ(Pixel(0, 0), c.underSecondFrame);
    // (1,3) lies outside the 2x2 second frame, so it stays red in every case.
    EXPECT_EQ(Pixel(1, 3), kRed);
    gif.Unload();
  }
}

TEST_F(GifStaticTest, AfterTheLastFrameTheImageIsClearedAndPlayStartsAgain) {
  const auto data = TestGif(2, 1)
                        .Frame({.colorIndex = kRedIndex, .delay = 5})
                        .Frame({.left = 1, .colorIndex = kGreenIndex, .delay = 5})
                        .Trailer();
  ASSERT_TRUE(Load(data));
  ASSERT_TRUE(gif.Draw());
  ASSERT_TRUE(ShowsSoon(1, 0, kGreen));
  // After the last frame the picture is cleared before the first frame is drawn again, so for a
  // while (1,0) shows the button face while (0,0) is red.
  EXPECT_TRUE(PumpUntil([&] { return Pixel(1, 0) == ButtonFace() && Pixel(0, 0) == kRed; }, 5000));
  EXPECT_TRUE(ShowsSoon(1, 0, kGreen)) << "and round again";
}

TEST_F(GifStaticTest, FrameWithoutItsOwnDelayStaysUntilStopped) {
  // With .control = false, no frame gets a delay of its own.
  const auto data = TestGif(2, 1)
                        .Frame({.colorIndex = kRedIndex, .control = false})
                        .Frame({.left = 1, .colorIndex = kGreenIndex, .control = false})
                        .Trailer();
  ASSERT_TRUE(Load(data));
  ASSERT_TRUE(gif.Draw());
  ASSERT_TRUE(ShowsSoon(0, 0, kRed));
  // 400 milliseconds without a change show that the thread waits instead of moving on.
  PumpFor(400);
  EXPECT_NE(Pixel(1, 0), kGreen) << "the first frame stays";
  gif.StopAnimation();
  EXPECT_FALSE(gif.IsPlaying()) << "a stop wakes the waiting thread";
  // A fixed interval gives such frames a delay, so the next Draw plays on.
  gif.SetFrameInterval(30);
  ASSERT_TRUE(gif.Draw());
  EXPECT_TRUE(ShowsSoon(1, 0, kGreen)) << "a fixed interval moves on";
}

TEST_F(GifStaticTest, OneImageGifPngAndBmpShowStill) {
  ASSERT_TRUE(Load(TestGif(3, 2).Frame({.width = 3, .height = 2, .colorIndex = kBlueIndex}).Trailer()));
  // A GIF with a single image counts as still: frame count 0 and no animation playing.
  EXPECT_EQ(gif.GetFrameCount(), 0);
  ASSERT_TRUE(gif.Draw());
  EXPECT_FALSE(gif.IsPlaying());
  EXPECT_EQ(Pixel(2, 1), kBlue);

  ASSERT_TRUE(gif.LoadFromResource(IDB_F4_HINT, "PNG"));
  // The control takes the PNG's own width, 26 pixels.
  EXPECT_EQ(gif.GetClientRect().right, 26);
  ASSERT_TRUE(gif.Draw());
  EXPECT_FALSE(gif.IsPlaying());
  const std::uint32_t expected = PicturePixel(IDB_F4_HINT, "PNG", 6, 16);
  // The probe must be opaque, since a translucent pixel would be blended with the background when
  // painted.
  ASSERT_EQ(expected >> 24, 0xFFu);
  EXPECT_EQ(Pixel(6, 16), expected & 0xFFFFFF);

  ASSERT_TRUE(Load(Bmp24({kGreen, kRed})));
  ASSERT_TRUE(gif.Draw());
  EXPECT_EQ(gif.GetClientRect().right, 2);
  EXPECT_EQ(Pixel(0, 0), kGreen);
  EXPECT_EQ(Pixel(1, 0), kRed);
  // Cropping to the second pixel paints it at the control's origin.
  gif.SetCropRect(RECT{1, 0, 2, 1});
  EXPECT_EQ(Pixel(0, 0), kRed) << "only the crop rectangle is painted";
}

TEST_F(GifStaticTest, DamagedDataKeepsTheFramesBeforeTheDamage) {
  const TestGif twoFrames = TestGif(4, 4)
                                .Frame({.width = 4, .height = 4, .colorIndex = kRedIndex})
                                .Frame({.width = 2, .height = 2, .colorIndex = kGreenIndex});
  // Both damaged copies start from the same two good frames: one goes on with the block written by
  // Raw and a blue frame, the other ends 3 bytes early without a trailer. Each keeps only the two
  // frames before the damage.
  TestGif unknownBlock = twoFrames;
  unknownBlock.Raw({0x21, 0x77, 0x01, 0x00, 0x00}).Frame({.colorIndex = kBlueIndex});
  ASSERT_TRUE(Load(unknownBlock.Trailer()));
  EXPECT_EQ(gif.GetFrameCount(), 2);
  TestGif cut = twoFrames;
  cut.Frame({.colorIndex = kBlueIndex});
  ASSERT_TRUE(Load(std::vector<std::uint8_t>(cut.Data().begin(), cut.Data().end() - 3)));
  EXPECT_EQ(gif.GetFrameCount(), 2);
  ASSERT_TRUE(gif.Draw());
  // (1,1) lies inside the green 2x2 second frame, so the kept frames still animate.
  EXPECT_TRUE(ShowsSoon(1, 1, kGreen));
}

TEST_F(GifStaticTest, NothingLoadsFromDataNoLoaderAccepts) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
  };
  // A TestGif with no frames and no trailer; its first 20 bytes stop inside the colour table.
  const auto header = TestGif(4, 4).Data();
  const Case cases[] = {
      {"empty", {}},
      {"not a picture", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
      {"GIF without frames", TestGif(4, 4).Trailer()},
      {"GIF cut in its colour table", std::vector<std::uint8_t>(header.begin(), header.begin() + 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(c.data));
    EXPECT_FALSE(gif.IsLoaded());
    EXPECT_FALSE(gif.Draw());
  }
  // Resource 9999 is expected not to exist.
  EXPECT_FALSE(gif.LoadFromResource(9999, "GIFTYPE"));
}

TEST_F(GifStaticTest, TheToolsAnimationsPlay) {
  // Each animation is also parsed with ParseGifLayout directly, which gives the expected frame
  // count and width.
  for (UINT id : {IDG_DOWNLOAD, IDG_USER}) {
    SCOPED_TRACE(id);
    HRSRC resource = FindResourceA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id), "GIFTYPE");
    ASSERT_NE(resource, nullptr);
    HINSTANCE module = AfxGetResourceHandle();
    const auto* bytes = static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource)));
    const auto layout = ParseGifLayout(std::span(bytes, SizeofResource(module, resource)));
    ASSERT_TRUE(layout);
    // At least 8 frames, so the picture visibly moves within the three-second wait.
    ASSERT_GE(layout->frames.size(), 8u);
    ASSERT_TRUE(gif.LoadFromResource(id, "GIFTYPE"));
    EXPECT_EQ(gif.GetFrameCount(), static_cast<int>(layout->frames.size()));
    EXPECT_EQ(gif.GetClientRect().right, layout->screenWidth);
    ASSERT_TRUE(gif.Draw());
    EXPECT_TRUE(gif.IsPlaying());
    const DrawnPicture first = DrawWindow(gif.m_hWnd);
    EXPECT_TRUE(PumpUntil([&] { return DrawWindow(gif.m_hWnd).pixels != first.pixels; }, 3000)) << "it moves";
    gif.Unload();
  }
}

}  // namespace
