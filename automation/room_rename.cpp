#include "automation/room_rename.h"

#include <optional>

#include "automation/busy_flag.h"
#include "automation/find_color_pattern.h"
#include "automation/game_dpi_awareness.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "automation/pattern_answer.h"
#include "automation/saved_clipboard.h"
#include "base/debug_trace.h"

namespace {

// Puts the room name on the clipboard and answers what it replaced. Nothing changes when the
// clipboard is busy (a paste now would give the game the player's own text) or holds what could
// not be put back.
std::optional<SavedClipboard> PutRoomName(platform::GameDesktop& desktop, platform::WindowHandle owner,
                                          const std::string& roomName) {
  if (!desktop.OpenClipboard(owner)) {
    DebugTrace("剪贴板被占用，这次不改房间名");
    return std::nullopt;
  }
  std::optional<SavedClipboard> saved = SaveClipboard(desktop);
  if (saved) {
    desktop.EmptyClipboard();
    desktop.SetClipboardData(platform::kClipboardText, roomName + '\0');
  } else {
    DebugTrace("剪贴板里有无法恢复的内容，这次不改房间名");
  }
  desktop.CloseClipboard();
  return saved;
}

// Puts the player's clipboard back. The game holds the clipboard open while it reads the paste, so
// the open is tried again for a while: giving up at once would lose what the player had there.
void GiveClipboardBack(platform::GameDesktop& desktop, platform::Time& time, platform::WindowHandle owner,
                       const SavedClipboard& saved) {
  for (int attempt = 0; attempt < kRestoreOpenAttempts; ++attempt) {
    if (attempt > 0) time.Pause(kRestoreOpenRetry);
    if (!desktop.OpenClipboard(owner)) continue;
    if (!RestoreClipboard(desktop, saved)) DebugTrace("剪贴板没能完全恢复");
    desktop.CloseClipboard();
    return;
  }
  DebugTrace("剪贴板一直被占用，没能恢复");
}

void Click(platform::GameDesktop& desktop, platform::Time& time) {
  desktop.SendMouseButton(platform::kMouseAbsolute | platform::kMouseLeftDown);
  time.Pause(5);
  desktop.SendMouseButton(platform::kMouseAbsolute | platform::kMouseLeftUp);
}

void DoubleClickAt(platform::GameDesktop& desktop, platform::Time& time, platform::Point screen) {
  const platform::Point cursor = desktop.CursorPosition();
  desktop.SetCursorPosition(screen);
  Click(desktop, time);
  time.Pause(20);
  Click(desktop, time);
  desktop.SetCursorPosition(cursor);
  time.Pause(5);
}

void PasteKeys(platform::GameDesktop& desktop, platform::Time& time) {
  desktop.SendKeyEvent(kVkControl, desktop.ScanCode(kVkControl), 0, kToolKeyTag);
  time.Pause(5);
  PressKey(desktop, time, game::kVkV, 0);
  time.Pause(15);
  desktop.SendKeyEvent(kVkControl, desktop.ScanCode(kVkControl), platform::kKeyEventUp, kToolKeyTag);
}

void Rename(RoomRenameContext& context, platform::WindowHandle game, platform::Point found) {
  platform::GameDesktop& desktop = context.desktop;
  const std::optional<SavedClipboard> saved = PutRoomName(desktop, game, context.roomName);
  if (saved) {
    const platform::Rect outer = desktop.WindowRect(game);
    DoubleClickAt(
        desktop, context.time,
        {outer.left + found.x + game::kRoomNameClickOffset.x, outer.top + found.y + game::kRoomNameClickOffset.y});
    PasteKeys(desktop, context.time);
    GiveClipboardBack(desktop, context.time, game, *saved);
  }
  context.time.Pause(kRenameAfterPaste);
}

}  // namespace

void SetRoomRename(const std::shared_ptr<RoomRenameContext>& context, platform::Workers& workers, bool on) {
  context->m_bRoomRename = on ? 1 : 0;
  if (on) workers.Start([context] { RunRoomRenameWorker(*context); });
}

void RunRoomRenamePass(RoomRenameContext& context, GameDpiAwareness& awareness) {
  platform::GameDesktop& desktop = context.desktop;
  const platform::WindowHandle game = FindGameWindow(desktop);
  if (game == platform::WindowHandle::kNone) {
    context.time.Pause(kRenameNoGameWait);
    return;
  }
  awareness.Follow(game);
  if (desktop.ForegroundWindow() != game) {
    context.time.Pause(kRenameNotInFrontWait);
    DebugTrace("未激活");
    return;
  }
  const platform::Rect client = desktop.ClientRect(game);
  const std::string answer = FindColorPattern(desktop, game, client.left, client.top, client.right, client.bottom,
                                              game::kRoomNameAnchor, game::kRoomNamePoints, game::kRoomNameSimilarity);
  const std::optional<platform::Point> found = PatternHit(answer);
  if (!found) {
    DebugTrace("DealChangeRoomName()");
    context.time.Pause(kRenameNotFoundWait);
    return;
  }
  DebugTrace("%s", answer.c_str());
  Rename(context, game, *found);
}

// A switch turned on just as the worker gives up its busy flag starts a worker that finds the flag
// still taken and ends; the worker then takes the flag back itself and goes on, so a switch that is
// on never stays idle.
void RunRoomRenameWorker(RoomRenameContext& context) {
  GameDpiAwareness awareness(context.desktop);
  do {
    const BusyFlag busy(context.m_bRenameBusy);
    if (!busy.Taken()) return;
    DebugTrace("DealChangeRoomName()");
    while (context.m_bRoomRename != 0) RunRoomRenamePass(context, awareness);
  } while (context.m_bRoomRename != 0);
}
