#pragma once
// A game window of a given outer size showing the simulated game's dance screen on the simulated
// desktop, and the arrows a pass typed as read from the desktop's input log.
#include <vector>

#include "automation/game_facts.h"
#include "platform/sim/sim_desktop.h"
#include "tools/gamesim/dance_icons.h"
#include "tools/gamesim/game_screens.h"

// Wine's frame: 4 pixels, 23 for the caption.
inline ScreenFrame DanceFrame(int outerWidth, int outerHeight) {
  ScreenFrame frame;
  frame.outer = {100, 50, 100 + outerWidth, 50 + outerHeight};
  frame.clientWidth = outerWidth - 8;
  frame.clientHeight = outerHeight - 27;
  frame.clientOffset = {4, 23};
  return frame;
}

inline platform::WindowHandle ShowDance(platform::sim::SimDesktop& desktop, const ScreenFrame& frame,
                                        const std::vector<int>& arrows,
                                        platform::sim::GameDpi dpi = platform::sim::GameDpi::kAware) {
  const platform::WindowHandle game =
      desktop.OpenGameWindow(game::kWindowClass, frame.outer, frame.clientWidth, frame.clientHeight, dpi);
  desktop.SetForeground(game);
  desktop.SetFramebuffer(DrawScreen(frame, {Screen::kDance, arrows, ""}).Pixels());
  return game;
}

inline std::vector<int> ShownArrows(const ScreenFrame& frame, const std::vector<int>& arrows) {
  std::vector<int> shown;
  for (const DanceIcon& icon : LayOutDanceIcons(frame, arrows)) shown.push_back(icon.code);
  return shown;
}

// The arrow codes of the extended key-down events in the log.
inline std::vector<int> TappedArrows(const platform::sim::SimDesktop& desktop) {
  std::vector<int> codes;
  for (const platform::sim::InputEvent& e : desktop.Log()) {
    if (e.kind != platform::sim::InputEvent::Kind::kKey || e.flags != platform::kKeyEventExtended) continue;
    for (int code = game::kUp; code <= game::kRight; ++code) {
      if (game::kArrowKeys[code] == e.vk) codes.push_back(code);
    }
  }
  return codes;
}
