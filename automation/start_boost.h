#pragma once
// The start boost and the automatic ready: one worker watches the game window about ten times a
// second, presses Escape and F5 when the room waits for the player to get ready, and re-presses
// the up arrow and holds it for three seconds when the race start shows its three white marks.
// The main window's click handlers, its timers kBoostEndTimer and kRearmPollTimer and
// WM_RUN_ADD_REPRESS drive it; the keyboard hook follows its state's KbOperate.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "automation/boost_state.h"
#include "automation/game_dpi_awareness.h"
#include "platform/game_desktop.h"
#include "platform/time.h"
#include "platform/worker.h"

// Timers of the main window.
constexpr unsigned kBoostEndTimer = 20003;
constexpr unsigned kRearmPollTimer = 20005;
constexpr std::uint32_t kBoostHold = 3000;
constexpr std::uint32_t kRearmPollPeriod = 200;

// What the worker, the main window's handlers and timers share. The worker holds it by shared
// ownership, so it outlives the main window when the worker is still between two passes.
struct BoostContext {
  BoostContext(platform::GameDesktop& desktop, platform::Time& time, std::shared_ptr<platform::Timers> timers,
               bool windows7)
      : desktop(desktop), time(time), timers(std::move(timers)), windows7(windows7) {}

  platform::GameDesktop& desktop;
  platform::Time& time;
  std::shared_ptr<platform::Timers> timers;  // the main window's
  const bool windows7;

  // The switch, the arming and the up arrow (the keyboard hook reads who drives it).
  BoostState state;
  std::atomic<int> m_bAutoPrepare{0};
  std::atomic<int> m_bWorkerRunning{0};
  std::atomic<std::uintptr_t> m_hwndGame{0};
  // The last start-mark boost's reaction in milliseconds, -1 before the first: from the start of
  // the probe of the pass that found the three marks lit to the up arrow's press sent.
  std::atomic<int> m_nReactionMs{-1};
  // Called on the worker's thread once a boost fired; set before the worker starts.
  std::function<void()> onBoostFired;
};

// The click handlers' work on the switches (the main window writes Config.ini).
void SetAutoPrepare(const std::shared_ptr<BoostContext>& context, platform::Workers& workers, bool on);
void SetRunAdd(const std::shared_ptr<BoostContext>& context, platform::Workers& workers, bool on);

// The worker: passes until both switches are off, its thread in the game window's DPI awareness.
void RunBoostWorker(BoostContext& context);
// One pass, which gives the calling thread the awareness of the game window it reads; false when
// the worker ends.
bool RunBoostPass(BoostContext& context, GameDpiAwareness& awareness);

// kBoostEndTimer: the end of a boost. kRearmPollTimer: the re-arm poll on the teal mark.
void OnBoostEndTimer(BoostContext& context);
void OnRearmPollTimer(BoostContext& context);
// WM_RUN_ADD_REPRESS: one re-press of the up arrow, once.
void OnRePressMessage(BoostContext& context);
// The tool ends: an up arrow that a boost still holds is released first, so the player's car does
// not go on accelerating with no key pressed.
void ReleaseBoostKey(BoostContext& context);
// The main window closes: both switches off, so a running worker ends at its next pass, and the
// key released as above.
void StopBoost(BoostContext& context);
