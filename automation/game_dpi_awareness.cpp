#include "automation/game_dpi_awareness.h"

// A window that is gone by now changes nothing and is tried again at the next call.
void GameDpiAwareness::Follow(platform::WindowHandle game) {
  if (game == followed_ || game == platform::WindowHandle::kNone) return;
  if (desktop_.EnterWindowDpiAwareness(game) != 0) followed_ = game;
}
