#pragma once
// The main window's first frame as the last start showed it, kept in a file beside the tool: the
// next start shows it at once, while the window itself is still being made, when nothing that
// decides its look or place has changed since.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/game_desktop.h"

inline constexpr char kFirstFrameFile[] = "FirstFrame.cache";

// What decides the frame's look and place besides the picture itself.
struct FirstFrameSetting {
  std::string version;
  std::string switches;  // the switches the frame shows, as ConfiguredFirstFrameSwitches reads them
  int dpi = 0;
  platform::Rect workArea;  // of the monitor the window is on
  bool operator==(const FirstFrameSetting&) const = default;
};

struct FirstFrame {
  FirstFrameSetting setting;
  platform::Rect window;              // on the screen
  std::array<int, 4> corners{};       // the window's round corners' diameters, in pixels
  std::vector<std::uint32_t> pixels;  // the window's, rows top down, 0x00RRGGBB
};

// The switches' part of the setting as Config.ini holds it now: automatic ready, start boost, speed
// mode.
std::string ConfiguredFirstFrameSwitches();

std::string EncodeFirstFrame(const FirstFrame& frame);
// Nothing for bytes that are not a whole first frame: another format, a line missing or out of
// range, a picture damaged or of another size than the window.
std::optional<FirstFrame> DecodeFirstFrame(std::span<const std::uint8_t> bytes);

// True when both show the same pixels at the same place with the same setting.
bool SameFirstFrame(const FirstFrame& a, const FirstFrame& b);
