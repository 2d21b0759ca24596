// The kept first frame's file: what it holds comes back whole, and anything damaged or of another
// kind is no frame at all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/first_frame.h"
#include "base/app_path.h"
#include "base/config.h"
#include "tests/temp_dir.h"

namespace {

// The window is 5 by 3, so the 15 pixels exactly fill it; each gets a different multiple of
// 0x102030, so any moved or changed pixel is seen.
FirstFrame SmallFrame() {
  FirstFrame frame;
  frame.setting = {"1.2.0.10011", "ready=1,boost=1,speed=0", 144, {0, 0, 1920, 1040}};
  frame.window = {-40, 20, -35, 23};  // 5 × 3, partly off the left edge
  frame.corners = {6, 6, 0, 0};
  for (std::uint32_t i = 0; i < 15; ++i) frame.pixels.push_back((0x102030 * (i + 1)) & 0xFFFFFF);
  return frame;
}

// The decoder takes bytes, so the encoded text is copied byte for byte.
std::vector<std::uint8_t> FileBytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Replaces only the first occurrence; a missing pattern fails the test, so a case cannot silently
// check the untouched file.
std::string WithReplaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Beyond SameFirstFrame, every part is also compared on its own, so a comparison that skipped a
// field could not hide a lossy encoding.
TEST(FirstFrameFile, HoldsTheFrameWhole) {
  const FirstFrame frame = SmallFrame();
  const auto decoded = DecodeFirstFrame(FileBytesOf(EncodeFirstFrame(frame)));
  ASSERT_TRUE(decoded.has_value());
  EXPECT_TRUE(SameFirstFrame(*decoded, frame));
  EXPECT_EQ(decoded->setting, frame.setting);
  EXPECT_EQ(decoded->window, frame.window);
  EXPECT_EQ(decoded->corners, frame.corners);
  EXPECT_EQ(decoded->pixels, frame.pixels);
}

// One change at a time to a pixel, the window's position, each setting field or a corner must make
// the frames differ.
TEST(FirstFrameFile, AnotherPixelPlaceOrSettingIsAnotherFrame) {
  const FirstFrame frame = SmallFrame();
  const std::vector<std::function<void(FirstFrame&)>> changes = {
      [](FirstFrame& f) { f.pixels[7] ^= 1; },         [](FirstFrame& f) { f.window.left += 1; },
      [](FirstFrame& f) { f.setting.dpi = 96; },       [](FirstFrame& f) { f.setting.version = "1.2.0.10012"; },
      [](FirstFrame& f) { f.setting.switches = "x"; }, [](FirstFrame& f) { f.setting.workArea.bottom = 1080; },
      [](FirstFrame& f) { f.corners[3] = 6; },
  };
  for (std::size_t i = 0; i < changes.size(); ++i) {
    FirstFrame other = frame;
    changes[i](other);
    EXPECT_FALSE(SameFirstFrame(other, frame)) << "change " << i;
  }
}

// The header ends at the first blank line and the picture follows it. Each case breaks one rule:
// the format line, the header keys, a rectangle whose size disagrees with the 15 pixels, a picture
// cut by five bytes, or one with its IDAT chunk renamed.
TEST(FirstFrameFile, DamagedOrForeignBytesAreNoFrame) {
  const std::string good = EncodeFirstFrame(SmallFrame());
  const std::string header = good.substr(0, good.find("\n\n") + 2);
  const std::string picture = good.substr(header.size());
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"nothing", ""},
      {"another format", WithReplaced(good, "Tavrix first frame 1", "Tavrix first frame 2")},
      {"no end of the header", header.substr(0, header.size() - 1)},
      {"a line missing", WithReplaced(good, "dpi=144\n", "")},
      {"a line twice", WithReplaced(good, "dpi=144\n", "dpi=144\ndpi=144\n")},
      {"an unknown line", WithReplaced(good, "dpi=144\n", "size=144\n")},
      {"a line without a value", WithReplaced(good, "dpi=144\n", "dpi\n")},
      {"a DPI of 0", WithReplaced(good, "dpi=144", "dpi=0")},
      {"a DPI not a number", WithReplaced(good, "dpi=144", "dpi=14x")},
      {"a rectangle of three numbers", WithReplaced(good, "window=-40,20,-35,23", "window=-40,20,-35")},
      {"a rectangle of five numbers", WithReplaced(good, "window=-40,20,-35,23", "window=-40,20,-35,23,1")},
      {"an empty window", WithReplaced(good, "window=-40,20,-35,23", "window=-40,20,-40,23")},
      {"a window wider than its picture", WithReplaced(good, "window=-40,20,-35,23", "window=-40,20,-34,23")},
      {"a window of absurd size", WithReplaced(good, "window=-40,20,-35,23", "window=0,0,99999,3")},
      {"corners not numbers", WithReplaced(good, "corners=6,6,0,0", "corners=6,6,,0")},
      {"the picture cut short", header + picture.substr(0, picture.size() - 5)},
      {"the picture damaged", header + WithReplaced(picture, "IDAT", "IDAU")},
      {"no picture", header},
  };
  for (const auto& c : cases) EXPECT_FALSE(DecodeFirstFrame(FileBytesOf(c.bytes)).has_value()) << c.what;
}

// The switches are read from a config in a fresh folder: nothing written gives all zeros, the
// first-run defaults turn all three on, and RunAdd set false turns off only boost. The results are
// gathered before the path is cleared, so later tests do not use the folder.
TEST(FirstFrameFile, SwitchesAreTheOnesTheFrameShows) {
  TempDir dir;
  g_strAppPath = dir.Prefix();
  const std::string none = ConfiguredFirstFrameSwitches();
  WriteFirstRunDefaults();
  const std::string all = ConfiguredFirstFrameSwitches();
  WriteConfigSwitch("GeneralCfg", "RunAdd", false);
  const std::string noBoost = ConfiguredFirstFrameSwitches();
  g_strAppPath.clear();
  EXPECT_EQ(none, "ready=0,boost=0,speed=0");
  EXPECT_EQ(all, "ready=1,boost=1,speed=1");
  EXPECT_EQ(noBoost, "ready=1,boost=0,speed=1");
}

}  // namespace
