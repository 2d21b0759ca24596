#pragma once
// The screens of the simulated game, drawn where the tool looks for them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/gamesim/canvas.h"
#include "tools/gamesim/screen_frame.h"

enum class Screen {
  kBlank,  // loading: nothing the tool reacts to
  kRoom,   // a room waiting for the player to get ready, with the room-name element
  kReady,  // the same room after the player got ready
  kStart,  // the race starts: three white marks
  kRace,   // racing
  kRearm,  // racing with the teal re-arm mark at the bottom left
  kDance,  // the dance strip with arrow icons
};

std::optional<Screen> ScreenNamed(std::string_view name);
const char* ScreenName(Screen screen);

struct ScreenContent {
  Screen screen = Screen::kBlank;
  std::vector<int> arrows;  // dance: arrow codes, 1 up, 2 down, 3 left, 4 right
  std::string status;       // a line at the top right, for whoever watches
};

// Client coordinates of the room-name pattern's anchor.
platform::Point RoomNameAnchor(const ScreenFrame& frame);
// Client rectangle of the room-name field, centred on the point the tool double-clicks:
// 200 pixels left of and 80 below the anchor, counted from the outer rectangle.
platform::Rect RoomNameField(const ScreenFrame& frame);

Canvas DrawScreen(const ScreenFrame& frame, const ScreenContent& content);
