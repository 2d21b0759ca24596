#pragma once
// One dance pass: on the hotkey a worker sweeps the strip of the game window's dance screen from
// left to right, reads the arrow icons by the size class's arrow table, then taps the arrows in
// the order read. The strip is captured once per pass; every search works on its own search
// window cut from that capture.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "automation/arrow_tables.h"
#include "automation/game_facts.h"
#include "platform/game_desktop.h"
#include "platform/time.h"
#include "platform/worker.h"

// What a dance worker uses. The main window holds one for the life of the process and each
// worker shares its ownership, so a worker never outlives what it reads.
struct DanceContext {
  DanceContext(platform::GameDesktop& desktop, platform::Time& time, ArrowTables tables,
               std::function<void(const char* text)> showMessage)
      : desktop(desktop), time(time), tables(std::move(tables)), showMessage(std::move(showMessage)) {}

  platform::GameDesktop& desktop;
  platform::Time& time;
  const ArrowTables tables;
  // Shows a message box with that text ("未找到游戏窗口"); called on the worker's thread.
  const std::function<void(const char* text)> showMessage;
  // Set while a pass runs; a second pass finding it set ends at once.
  std::atomic<int> m_bDanceBusy{0};
};

// The area one capture must cover so that every search window of the sweep lies inside it.
platform::Rect DanceCaptureArea(const game::DanceStrip& strip);

// The sweep: the arrow codes in the order read. Each miss is searched twice before the window
// creeps on; each hit moves the window by about one icon. Nothing when the capture fails.
std::vector<int> ReadDanceStrip(platform::GameDesktop& desktop, platform::WindowHandle game,
                                const game::DanceStrip& strip, const ArrowTable& table);

// One pass: look the game up (none: the message box, nothing sent), give the calling thread the
// game window's own DPI awareness, sweep, tap the arrows read, 20 ms apart, then release every
// arrow the taps left down.
void RunDancePass(DanceContext& context);

// The worker: takes the busy flag (or ends at once), runs the pass and clears the flag.
void RunDanceWorker(DanceContext& context);

// The hotkey's work: one pass on a worker thread.
bool StartDanceWorker(const std::shared_ptr<DanceContext>& context, platform::Workers& workers);
