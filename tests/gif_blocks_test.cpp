// The GIF block parser: frames, their timing fields, damaged and cut-off files, one-frame GIFs.
#include "ui/skin/gif_blocks.h"

#include <gtest/gtest.h>

#include "tests/gif_builder.h"
#include "ui/skin/gif_timing.h"

namespace {

// An 8 x 6 screen with a looping application block first and a comment between the first two
// frames. The third frame has no graphic control.
std::vector<std::uint8_t> ThreeFrames() {
  return TestGif(8, 6)
      .Application()
      .Frame({.left = 0, .top = 0, .width = 8, .height = 6, .colorIndex = 0, .delay = 7, .disposal = 1})
      .Comment("between frames")
      .Frame({.left = 2, .top = 1, .width = 3, .height = 2, .colorIndex = 1, .delay = 0, .disposal = 2})
      .Frame({.left = 5, .top = 4, .width = 3, .height = 2, .colorIndex = 2, .control = false})
      .Trailer();
}

// The colour table holds 12 bytes, four colours of three bytes each. The frame without a control
// reads as delay -1, disposal 0 and a control size of 0.
TEST(GifBlocks, ReadsScreenAndFrames) {
  const auto data = ThreeFrames();
  const auto layout = ParseGifLayout(data);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->screenWidth, 8);
  EXPECT_EQ(layout->screenHeight, 6);
  EXPECT_EQ(layout->colorTableSize, 12u);
  ASSERT_EQ(layout->frames.size(), 3u);

  struct Expected {
    int delay, disposal, left, top, width, height;
    bool control;
  };
  const Expected expected[] = {{7, 1, 0, 0, 8, 6, true}, {0, 2, 2, 1, 3, 2, true}, {-1, 0, 5, 4, 3, 2, false}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const GifFrameBlocks& f = layout->frames[i];
    EXPECT_EQ(f.delay, expected[i].delay);
    EXPECT_EQ(f.disposal, expected[i].disposal);
    EXPECT_EQ(f.left, expected[i].left);
    EXPECT_EQ(f.top, expected[i].top);
    EXPECT_EQ(f.width, expected[i].width);
    EXPECT_EQ(f.height, expected[i].height);
    // A graphic control is 8 bytes: 0x21 0xF9, the size 4, four data bytes and a terminator. It
    // lies directly before its image descriptor.
    EXPECT_EQ(f.controlSize, expected[i].control ? 8u : 0u);
    EXPECT_EQ(data[f.imageOffset], 0x2C);
    if (f.controlSize != 0) {
      EXPECT_EQ(data[f.controlOffset], 0x21);
      EXPECT_EQ(data[f.controlOffset + 1], 0xF9);
      EXPECT_EQ(f.controlOffset + f.controlSize, f.imageOffset);
    }
  }
  // An image runs from its 0x2C descriptor through its sub-block terminator, so the last image
  // plus the one trailer byte fills the file.
  EXPECT_EQ(layout->frames[2].imageOffset + layout->frames[2].imageSize, data.size() - 1) << "trailer follows";
}

TEST(GifBlocks, SingleImageAndNoGlobalColourTable) {
  auto data = TestGif(4, 4).Frame({.width = 4, .height = 4}).Trailer();
  data[10] = 0x00;  // no global table: the four colours now read as the start of the blocks
  // Removes the 12 table bytes at offsets 13 to 24. The frame's 8-byte control then starts at 13
  // and its image at 21.
  data.erase(data.begin() + 13, data.begin() + 25);
  const auto layout = ParseGifLayout(data);
  ASSERT_TRUE(layout);
  EXPECT_EQ(layout->colorTableSize, 0u);
  ASSERT_EQ(layout->frames.size(), 1u);
  EXPECT_EQ(layout->frames[0].imageOffset, 13u + 8u);
}

// A plain text extension of 19 bytes: the introducer, the label and a block size of 12, then grid
// left 3, top 4, width 16 and height 8, cell and colour bytes, and one sub-block "hi" with its
// terminator.
TEST(GifBlocks, PlainTextCountsAsAFrame) {
  const auto data = TestGif(20, 10)
                        .Raw({0x21, 0x01, 0x0C, 3, 0, 4, 0, 16, 0, 8, 0, 8, 8, 1, 0, 2, 'h', 'i', 0})
                        .Frame({.width = 2, .height = 2})
                        .Trailer();
  const auto layout = ParseGifLayout(data);
  ASSERT_TRUE(layout);
  ASSERT_EQ(layout->frames.size(), 2u);
  EXPECT_EQ(layout->frames[0].left, 3);
  EXPECT_EQ(layout->frames[0].top, 4);
  EXPECT_EQ(layout->frames[0].width, 16);
  EXPECT_EQ(layout->frames[0].height, 8);
  EXPECT_EQ(layout->frames[0].imageSize, 19u);
}

// Rejected: empty, a PNG signature, version 88a, a header cut at 12 of its 13 bytes, and a colour
// table cut at 24 of the 25 bytes it needs. The signature check needs all six bytes, and 87a and
// 89a both pass.
TEST(GifBlocks, NotAGifOrCutInItsHeader) {
  const auto gif = ThreeFrames();
  struct Case {
    const char* name;
    std::vector<std::uint8_t> data;
  };
  const Case cases[] = {
      {"empty", {}},
      {"PNG", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0, 0, 0}},
      {"unknown version", {'G', 'I', 'F', '8', '8', 'a', 1, 0, 1, 0, 0, 0, 0, 0x3B}},
      {"header cut", std::vector<std::uint8_t>(gif.begin(), gif.begin() + 12)},
      {"colour table cut", std::vector<std::uint8_t>(gif.begin(), gif.begin() + 24)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseGifLayout(c.data));
  }
  EXPECT_TRUE(HasGifSignature(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '7', 'a'}));
  EXPECT_TRUE(HasGifSignature(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9', 'a'}));
  EXPECT_FALSE(HasGifSignature(std::vector<std::uint8_t>{'G', 'I', 'F', '8', '9'}));
}

// In every case the parse succeeds and keeps exactly the two frames before the damage. Where a
// good frame and the trailer follow, that frame is still not counted.
TEST(GifBlocks, DamageEndsTheFramesAndKeepsThoseBefore) {
  const TestGif twoFrames = TestGif(8, 6).Frame({.width = 8, .height = 6}).Frame({.width = 2, .height = 2});
  struct Case {
    const char* name;
    std::vector<std::uint8_t> damage;
    bool frameAfter;  // a good frame and the trailer follow the damage
  };
  const Case cases[] = {
      {"unknown extension", {0x21, 0x77, 0x01, 0x00, 0x00}, true},
      {"unknown block", {0x00}, true},
      {"extension label missing", {0x21}, false},
      {"extension without sub-blocks", {0x21, 0xFE}, false},
      {"image descriptor cut", {0x2C, 0, 0, 0, 0}, false},
      {"local colour table past the end", {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0x87, 2, 1, 0, 0}, false},
      {"sub-block longer than the data", {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 200, 1, 2, 3}, false},
      {"graphic control without terminator", {0x21, 0xF9, 0x04, 0x08, 0x05, 0x00, 0x00}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Copies the base, so every case starts from the same two clean frames.
    TestGif gif = twoFrames;
    gif.Raw(c.damage);
    const auto data = c.frameAfter ? gif.Frame({.width = 1, .height = 1}).Trailer() : gif.Data();
    const auto layout = ParseGifLayout(data);
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->frames.size(), 2u);
  }
}

// Each prefix from the end of the header and table (25 bytes) up to one byte short of the file
// must parse. It keeps just the frames whose image ends within the prefix.
TEST(GifBlocks, EveryCutOffFileKeepsTheFramesThatEndBeforeTheCut) {
  const auto data = ThreeFrames();
  const auto full = ParseGifLayout(data);
  ASSERT_TRUE(full);
  const std::size_t header = 13 + full->colorTableSize;
  for (std::size_t size = header; size < data.size(); ++size) {
    SCOPED_TRACE(size);
    const auto layout = ParseGifLayout(std::span(data).first(size));
    ASSERT_TRUE(layout);
    std::size_t complete = 0;
    for (const GifFrameBlocks& f : full->frames) complete += f.imageOffset + f.imageSize <= size ? 1 : 0;
    EXPECT_EQ(layout->frames.size(), complete);
  }
}

// Each frame is copied out as the 25 header and table bytes, its control if it has one, its image
// and 0x3B. Parsing that copy gives one frame with the same timing and place.
TEST(GifBlocks, SingleFrameGifHoldsHeaderTableControlImageAndTrailer) {
  const auto data = ThreeFrames();
  const auto layout = ParseGifLayout(data);
  ASSERT_TRUE(layout);
  for (const GifFrameBlocks& frame : layout->frames) {
    SCOPED_TRACE(frame.imageOffset);
    const auto single = SingleFrameGif(data, *layout, frame);
    EXPECT_EQ(single.size(), 13 + 12 + frame.controlSize + frame.imageSize + 1);
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + 25, single.begin()));
    EXPECT_EQ(single.back(), 0x3B);
    const auto again = ParseGifLayout(single);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->frames.size(), 1u);
    EXPECT_EQ(again->frames[0].delay, frame.delay);
    EXPECT_EQ(again->frames[0].disposal, frame.disposal);
    EXPECT_EQ(again->frames[0].left, frame.left);
    EXPECT_EQ(again->frames[0].width, frame.width);
  }
}

// Delays are in hundredths of a second. A delay under 5 waits 100 ms, and any other waits ten
// times the delay. A nonzero fixed value overrides every delay, even -1, and -1 with no fixed
// value gives no wait.
TEST(GifTiming, FrameWaits) {
  struct Case {
    int delay;
    unsigned fixed;
    std::optional<unsigned> wait;
  };
  const Case cases[] = {
      {0, 0, 100u},        {4, 0, 100u},          {5, 0, 50u},     {7, 0, 70u},  {100, 0, 1000u},
      {65535, 0, 655350u}, {-1, 0, std::nullopt}, {-1, 250, 250u}, {4, 30, 30u}, {500, 30, 30u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "delay " << c.delay << ", fixed " << c.fixed);
    EXPECT_EQ(FrameWaitMilliseconds(c.delay, c.fixed), c.wait);
  }
}

}  // namespace
