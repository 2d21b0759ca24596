#pragma once
// The calling thread sees the game window as the game itself does: it takes the window's own DPI
// awareness, so that the window's rectangles and the pixels of its device context agree at any
// display scaling, whether or not the game is DPI aware. The thread's earlier awareness comes back
// when this ends.
#include <cstdint>

#include "platform/game_desktop.h"

class GameDpiAwareness {
 public:
  explicit GameDpiAwareness(platform::GameDesktop& desktop) : desktop_(desktop) {}
  ~GameDpiAwareness();
  GameDpiAwareness(const GameDpiAwareness&) = delete;
  GameDpiAwareness& operator=(const GameDpiAwareness&) = delete;

  // Takes this game window's awareness, unless it is the window already followed.
  void Follow(platform::WindowHandle game);

 private:
  platform::GameDesktop& desktop_;
  platform::WindowHandle followed_ = platform::WindowHandle::kNone;
  std::uintptr_t earlier_ = 0;
};
