#pragma once
// What the room rename keeps of the player's clipboard while it pastes the room name: the text in
// its Unicode form (so text outside the system code page survives) and a device-independent
// picture; the system derives their other forms again once they are back. A clipboard that holds
// anything else (files, a program's own formats) could not be put back as it was, so the rename
// leaves it alone.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/game_desktop.h"

struct SavedClipboard {
  // Formats with their bytes, in the order they go back.
  std::vector<std::pair<unsigned, std::string>> formats;
};

// With the clipboard open: what to put back, or nothing when it holds what cannot be put back.
std::optional<SavedClipboard> SaveClipboard(platform::GameDesktop& desktop);

// With the clipboard open: empties it and puts the saved formats back; false when one is refused.
bool RestoreClipboard(platform::GameDesktop& desktop, const SavedClipboard& saved);
