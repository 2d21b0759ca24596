#include "automation/game_dpi_awareness.h"

GameDpiAwareness::~GameDpiAwareness() {
  if (earlier_ != 0) desktop_.RestoreDpiAwareness(earlier_);
}

// A window that is gone by now changes nothing and is tried again at the next call.
void GameDpiAwareness::Follow(platform::WindowHandle game) {
  if (game == followed_ || game == platform::WindowHandle::kNone) return;
  const std::uintptr_t before = desktop_.EnterWindowDpiAwareness(game);
  if (before == 0) return;
  if (earlier_ == 0) earlier_ = before;
  followed_ = game;
}
