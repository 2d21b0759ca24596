#pragma once
// The keyboard hook's policy for the up-arrow key: while the program drives the up arrow (the start
// boost's state says so) and the game is in front the game sees only the program's injected up-arrow events, while it
// is clear only the user's. Injected key-downs never pass while the game is not in front; the tool's own (tagged)
// key-downs pass with the game in front whatever the boost's state, so the dance types its up
// arrows with the start boost off. An injected key-up always passes: a release swallowed while the
// player looked at another window would leave the up arrow held down by the system.
#include <array>

#include "platform/game_desktop.h"
#include "platform/keyboard_hook.h"

struct KeyHookDecision {
  bool swallow = false;
  // Traces to write, in order; null entries are unused.
  std::array<const char*, 2> traces{};
};

// The decision table; every event that is not an up-arrow key-down or key-up with code 0 passes
// without a trace.
KeyHookDecision DecideKeyHook(const platform::KeyHookEvent& event, bool gameInFront, int kbOperate);

// The hook's work for one event: looks the game up, decides with `kbOperate` (non-zero while the
// program drives the up arrow), writes the traces; true swallows the event.
bool FilterGameKey(platform::GameDesktop& desktop, const platform::KeyHookEvent& event, int kbOperate);
