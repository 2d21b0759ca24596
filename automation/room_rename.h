#pragma once
// The room rename: while switched on, a worker watches the game window for the room-name element
// and, when it shows, double-clicks the name field next to it and pastes the room name through
// the clipboard, putting the user's clipboard text back afterwards.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "automation/game_dpi_awareness.h"
#include "platform/game_desktop.h"
#include "platform/time.h"
#include "platform/worker.h"

constexpr std::uint32_t kRenameNoGameWait = 10000;
constexpr std::uint32_t kRenameNotInFrontWait = 3000;
constexpr std::uint32_t kRenameNotFoundWait = 5000;
constexpr std::uint32_t kRenameAfterPaste = 3000;
// Putting the user's text back is tried this often, this many milliseconds apart.
constexpr int kRestoreOpenAttempts = 50;
constexpr std::uint32_t kRestoreOpenRetry = 10;

// What the worker and WM_ROOM_RENAME share. The main window holds one for the life of the process
// and each worker shares its ownership, so a worker never outlives what it reads.
struct RoomRenameContext {
  RoomRenameContext(platform::GameDesktop& desktop, platform::Time& time, std::string roomName)
      : desktop(desktop), time(time), roomName(std::move(roomName)) {}

  platform::GameDesktop& desktop;
  platform::Time& time;
  // The room's new name, in the system code page.
  const std::string roomName;
  // The switch, re-read after each pass.
  std::atomic<int> m_bRoomRename{0};
  // Set while a worker runs; a second worker finding it set ends at once.
  std::atomic<int> m_bRenameBusy{0};
};

// WM_ROOM_RENAME: on sets the switch and starts a worker; off clears it (a running worker ends
// after its current wait).
void SetRoomRename(const std::shared_ptr<RoomRenameContext>& context, platform::Workers& workers, bool on);

// The worker: takes the busy flag (or ends at once) and runs passes until the switch is off after
// one, its thread in the DPI awareness of the game window it reads.
void RunRoomRenameWorker(RoomRenameContext& context);

// One pass: waits 10 s without the game, 3 s while it is not in front, 5 s when the element does
// not show; renames and waits 3 s when it does. It gives the calling thread the awareness of the
// game window it finds.
void RunRoomRenamePass(RoomRenameContext& context, GameDpiAwareness& awareness);
