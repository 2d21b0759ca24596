/*
 * Sweeps a fixed-width search window across one capture of the dance strip, matches each window
 * against the size class's arrow table, then taps the arrows found in order. ReadDanceStrip takes
 * one capture covering DanceCaptureArea and cuts every window from it with CutSearchWindow, so
 * window columns are offsets from the capture's left edge. RunDancePass finds the game, enters its
 * DPI awareness, reads and taps; RunDanceWorker guards it with the shared busy flag.
 * StartDanceWorker hands a shared_ptr copy to the worker so the context stays alive while it runs.
 */
#include "automation/dance_pass.h"

#include <algorithm>
#include <iterator>
#include <optional>

#include "automation/busy_flag.h"
#include "automation/dance_keys.h"
#include "automation/find_color_pattern.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "base/debug_trace.h"

namespace {

// The sweep goes on while the search window's right edge is below the strip's right plus this.
constexpr int kSweepOverrun = 20;
// Pause between taps, the 20 ms the header states.
constexpr std::uint32_t kPauseAfterTap = 20;

// The search window at that column cut from the strip's capture: the pixels, width and height its
// own capture would have given.
void CutSearchWindow(const CapturedArea& strip, int column, int width, std::vector<std::uint32_t>& window) {
  // Resizing keeps the buffer's storage across calls, so the sweep reuses one allocation; every
  // element is then overwritten by the row copies.
  window.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(strip.height));
  for (int row = 0; row < strip.height; ++row) {
    // Capture rows are strip.width apart; column + width stays within strip.width because the
    // capture reaches strip right + kSweepOverrun - 1 and the sweep stops before a window passes
    // that.
    const auto source = strip.pixels.begin() + static_cast<std::ptrdiff_t>(row) * strip.width + column;
    std::copy(source, source + width, window.begin() + static_cast<std::ptrdiff_t>(row) * width);
  }
}

// The first entry of the table that matches in the window, as its index; -1 when none does.
int SearchWindow(const std::vector<std::uint32_t>& window, int width, int height, const platform::Rect& where,
                 const ArrowTable& table) {
  for (std::size_t k = 0; k < table.size(); ++k) {
    // FindPatternIndex gives a row-major index into the window, negative when the pattern is
    // absent.
    const std::int64_t found = FindPatternIndex(window, width, height, table[k].pattern);
    if (found < 0) continue;
    // The index splits into column (found % width) and row (found / width), shifted by the
    // window's origin; e.g. width 30 and found 65 trace column 5, row 2 plus left and top.
    DebugTrace("%d|%d", static_cast<int>(found % width) + where.left, static_cast<int>(found / width) + where.top);
    DebugTrace("vecIcon = %d", static_cast<int>(k));
    // Table order is priority: the first matching entry wins even when a later one would also
    // match.
    return static_cast<int>(k);
  }
  return -1;
}

}  // namespace

platform::Rect DanceCaptureArea(const game::DanceStrip& strip) {
  // The right edge reaches strip right + kSweepOverrun - 1 so the last window ReadDanceStrip
  // allows still fits; the bottom is raised by kDanceWindowBottomGap.
  return {strip.strip.left, strip.strip.top, strip.strip.right + kSweepOverrun - 1,
          strip.strip.bottom - game::kDanceWindowBottomGap};
}

std::vector<int> ReadDanceStrip(platform::GameDesktop& desktop, platform::WindowHandle game,
                                const game::DanceStrip& strip, const ArrowTable& table) {
  std::vector<int> found;
  const platform::Rect area = DanceCaptureArea(strip);
  platform::Rect window{area.left, area.top, area.left + strip.windowWidth, area.bottom};
  // A window that would already pass the sweep limit ends the pass empty before any capture is
  // taken.
  if (window.right >= strip.strip.right + kSweepOverrun) return found;
  const std::optional<CapturedArea> captured = CaptureClientArea(desktop, game, area);
  if (!captured) return found;
  std::vector<std::uint32_t> pixels;
  bool retry = true;
  while (window.right < strip.strip.right + kSweepOverrun) {
    CutSearchWindow(*captured, window.left - area.left, window.Width(), pixels);
    const int entry = SearchWindow(pixels, window.Width(), window.Height(), window, table);
    int step = 0;
    if (entry < 0) {
      // The first miss flips retry to false and leaves step at 0, so the same window is searched
      // once more; a second miss in a row flips it back to true and moves by stepNothing.
      retry = !retry;
      if (retry) {
        step = strip.stepNothing;
        DebugTrace("nFindAdd = %d", step);
      }
    } else {
      // A hit re-arms retry, so the next miss again gets one repeat search.
      retry = true;
      const int code = table[static_cast<std::size_t>(entry)].code;
      found.push_back(code);
      DebugTrace("%d,%d,%d,%d", window.left, window.top, window.right, window.bottom);
      // Up and down icons move the window by stepUpDown, left and right by stepLeftRight.
      if (code == game::kUp || code == game::kDown) {
        step = strip.stepUpDown;
        DebugTrace("nFindAddWidth = %d", step);
      } else {
        step = strip.stepLeftRight;
      }
    }
    // Both edges move together, so every window keeps strip.windowWidth.
    window.left += step;
    window.right += step;
  }
  return found;
}

void RunDancePass(DanceContext& context) {
  DebugTrace("要开始找点");
  const platform::WindowHandle game = FindGameWindow(context.desktop);
  // With no game window a message box is shown from this worker thread and no key is sent.
  if (game == platform::WindowHandle::kNone) {
    context.showMessage("未找到游戏窗口");
    return;
  }
  // The strip's coordinates are taken in the game window's own DPI awareness, so it is entered
  // before the size class is read and the capture taken.
  context.desktop.EnterWindowDpiAwareness(game);
  const int sizeClass = GameSizeClass(context.desktop, game);
  DebugTrace("开始找点");
  DebugTrace("F3热键－－－－－－－－－－");
  const std::vector<int> codes =
      ReadDanceStrip(context.desktop, game, game::kDanceStrips[sizeClass - 1], context.tables.ForSizeClass(sizeClass));
  DebugTrace("结束找点");
  DebugTrace("开始按键");
  // One flag per kArrowKeys slot, indexed by arrow code, so each tapped arrow is released once at
  // the end however often it was tapped.
  bool leftDown[std::size(game::kArrowKeys)] = {};
  for (const int code : codes) {
    DebugTrace("%s", ArrowText(code));
    TapKeyExtended(context.desktop, context.time, game::kArrowKeys[code], 0);
    leftDown[code] = true;
    context.time.Pause(kPauseAfterTap);
  }
  // The game took each arrow at its key-down; none stays held once the pass ends.
  for (std::size_t code = 0; code < std::size(leftDown); ++code) {
    if (leftDown[code]) ReleaseKeyExtended(context.desktop, game::kArrowKeys[code]);
  }
  DebugTrace("结束按键");
}

void RunDanceWorker(DanceContext& context) {
  // BusyFlag takes m_bDanceBusy; when another pass holds it, Taken is false and this worker
  // returns at once, and the flag is cleared when busy goes out of scope.
  const BusyFlag busy(context.m_bDanceBusy);
  if (!busy.Taken()) return;
  RunDancePass(context);
}

bool StartDanceWorker(const std::shared_ptr<DanceContext>& context, platform::Workers& workers) {
  // The lambda captures the shared_ptr by value, so the context outlives the caller's copy until
  // the worker ends; the return value is what Workers::Start reports.
  return workers.Start([context] { RunDanceWorker(*context); });
}
