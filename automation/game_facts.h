#pragma once
// What the tool relies on from the game, in one place: the automation reads the game by these
// facts and the game simulator draws and reacts by them.
#include <span>

#include "platform/game_desktop.h"

namespace game {

// The game's main window: one top-level window of this class, found by class alone.
constexpr const char* kWindowClass = "GAMEAPP";

// Size classes 1 to 4 by outer width (at least these widths); anything narrower is class 5.
constexpr int kSizeClassMinWidth[] = {1280, 1024, 960, 800};
// Below this outer width the window is narrow and the ready probe moves left.
constexpr int kNarrowWidth = 960;

// Keys. The up arrow (an extended key) drives the car while held; Escape then F5 mark the player
// ready in a room; the arrows play the dance; Ctrl+V pastes into the room-name field.
constexpr unsigned kVkLeft = 37;
constexpr unsigned kVkUp = 38;
constexpr unsigned kVkRight = 39;
constexpr unsigned kVkDown = 40;
constexpr unsigned kVkEscape = 27;
constexpr unsigned kVkF5 = 116;
constexpr unsigned kVkV = 86;

// Room screen waiting for the player to get ready: these client pixels hold their colours.
struct ProbePixel {
  int x;
  int y;
  int r;
  int g;
  int b;
};
constexpr ProbePixel kReadyProbe[] = {
    {51, 17, 255, 253, 252}, {49, 29, 254, 234, 161}, {65, 18, 253, 245, 237}, {64, 30, 180, 70, 0},
    {73, 16, 255, 255, 255}, {69, 30, 255, 237, 151}, {81, 17, 255, 255, 255}, {79, 30, 255, 237, 151},
};
constexpr int kReadyProbeTolerance = 4;
constexpr int kNarrowProbeShift = 9;

// Race start: three white marks at these fractions of the estimated client width and height.
struct Fraction {
  float x;
  float y;
};
constexpr Fraction kStartSignal[] = {{0.4375f, 0.275f}, {0.55f, 0.3083f}, {0.52f, 0.285f}};
constexpr int kStartSignalTolerance = 1;

// Re-arm mark: the pixel at this column near the bottom takes one of these exact colours.
constexpr platform::Color kTealMarks[] = {platform::MakeColor(18, 125, 122), platform::MakeColor(25, 129, 132),
                                          platform::MakeColor(24, 131, 127)};
constexpr int kTealMarkColumn = 1;

// How the tool estimates the client area from the outer rectangle, and the teal mark's row
// counted up from the outer height. The game's screens line up with these estimates.
struct FrameAllowance {
  int width;
  int height;
  int tealRowFromBottom;
};
constexpr FrameAllowance kWindows7Frame{16, 38, 40};
constexpr FrameAllowance kOtherFrame{8, 34, 36};

// Dance screen: arrow codes, their keys, and per size class the strip (client coordinates) in
// which the arrows appear together with the sweep that reads it: search window width and how far
// the window moves after an up or down arrow, a left or right arrow, and nothing.
constexpr int kUp = 1;
constexpr int kDown = 2;
constexpr int kLeft = 3;
constexpr int kRight = 4;
constexpr unsigned kArrowKeys[] = {0, kVkUp, kVkDown, kVkLeft, kVkRight};

struct DanceStrip {
  platform::Rect strip;
  int windowWidth;
  int stepUpDown;
  int stepLeftRight;
  int stepNothing;
};
constexpr DanceStrip kDanceStrips[] = {
    {{270, 650, 1000, 740}, 65, 55, 60, 7}, {{220, 625, 810, 715}, 52, 47, 50, 6},
    {{210, 490, 760, 580}, 50, 42, 45, 6},  {{170, 490, 620, 563}, 42, 35, 39, 6},
    {{135, 390, 505, 460}, 32, 28, 30, 5},
};
// The search window stops this far above the strip's bottom.
constexpr int kDanceWindowBottomGap = 30;
constexpr float kDanceSimilarity = 0.3f;

// One arrow icon as a colour pattern: arrow code, anchor colour text, offset list text.
struct ArrowPattern {
  int code;
  const char* anchor;
  const char* offsets;
};
// The patterns of a size class (1 to 5) in priority order.
std::span<const ArrowPattern> ArrowPatterns(int sizeClass);

// Room-name element: this pattern shows next to the room name; a double click at the offset
// from its anchor selects the name field, which takes Ctrl+V.
constexpr const char* kRoomNameAnchor = "2A89F4";
constexpr const char* kRoomNamePoints =
    "-4|3|2984EC,2|3|277FE1,3|-3|2A89F4,\t\t\t\t\t-4|-4|2A89F4,-188|-8|FFFFFF,-193|-5|FFFFFF,-188|3|FFFFFF,"
    "\t\t\t\t\t-181|-1|FFFFFF,-181|-7|FFFFFF,-184|-5|FFFFFF,-154|-9|FFFFFF,\t\t\t\t\t-153|-6|FFFFFF,"
    "-160|-3|FFFFFF,-315|-6|292929";
constexpr float kRoomNameSimilarity = 0.6f;
constexpr platform::Point kRoomNameClickOffset{-200, 80};

}  // namespace game
