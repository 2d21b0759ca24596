#include "automation/room_rename.h"

#include <optional>

#include "app/debug_trace.h"
#include "automation/busy_flag.h"
#include "automation/find_color_pattern.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "automation/pattern_answer.h"

namespace {

// Puts the text on the clipboard; what was there before, or nothing when the clipboard is busy.
std::optional<std::string> SwapClipboardText(platform::GameDesktop& desktop, platform::WindowHandle owner,
                                             const std::string& text) {
  if (!desktop.OpenClipboard(owner)) return std::nullopt;
  std::string saved = desktop.ClipboardText();
  desktop.EmptyClipboard();
  desktop.SetClipboardText(text);
  desktop.CloseClipboard();
  return saved;
}

// Puts the saved text back. The game holds the clipboard open while it reads the paste, so the
// open is tried again for a while: giving up at once would lose the user's text.
void RestoreClipboardText(platform::GameDesktop& desktop, platform::Time& time, platform::WindowHandle owner,
                          const std::string& saved) {
  for (int attempt = 0; attempt < kRestoreOpenAttempts; ++attempt) {
    if (attempt > 0) time.Pause(kRestoreOpenRetry);
    if (SwapClipboardText(desktop, owner, saved)) return;
  }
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
  const std::optional<std::string> saved = SwapClipboardText(desktop, game, context.roomName);
  const platform::Rect outer = desktop.WindowRect(game);
  DoubleClickAt(
      desktop, context.time,
      {outer.left + found.x + game::kRoomNameClickOffset.x, outer.top + found.y + game::kRoomNameClickOffset.y});
  PasteKeys(desktop, context.time);
  if (saved) RestoreClipboardText(desktop, context.time, game, *saved);
  context.time.Pause(kRenameAfterPaste);
}

}  // namespace

void SetRoomRename(const std::shared_ptr<RoomRenameContext>& context, platform::Workers& workers, bool on) {
  context->m_bRoomRename = on ? 1 : 0;
  if (on) workers.Start([context] { RunRoomRenameWorker(*context); });
}

void RunRoomRenamePass(RoomRenameContext& context) {
  platform::GameDesktop& desktop = context.desktop;
  const platform::WindowHandle game = FindGameWindow(desktop);
  if (game == platform::WindowHandle::kNone) {
    context.time.Pause(kRenameNoGameWait);
    return;
  }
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

void RunRoomRenameWorker(RoomRenameContext& context) {
  const BusyFlag busy(context.m_bRenameBusy);
  if (!busy.Taken()) return;
  context.desktop.EnterPerMonitorDpiAwareness();
  DebugTrace("DealChangeRoomName()");
  if (context.m_bRoomRename == 0) return;
  do {
    RunRoomRenamePass(context);
  } while (context.m_bRoomRename != 0);
}
