#pragma once
// A worker's thread sees the game as the game itself does: it takes the game window's own DPI
// awareness, so that the window's rectangles and the pixels of its device context agree at any
// display scaling, whether or not the game is DPI aware; and it takes it again when the game
// window changes (a game started again may handle scaling otherwise). The thread keeps it until
// it ends.
#include "platform/game_desktop.h"

class GameDpiAwareness {
 public:
  explicit GameDpiAwareness(platform::GameDesktop& desktop) : desktop_(desktop) {}

  // Takes this game window's awareness, unless it is the window already followed.
  void Follow(platform::WindowHandle game);

 private:
  platform::GameDesktop& desktop_;
  platform::WindowHandle followed_ = platform::WindowHandle::kNone;
};
