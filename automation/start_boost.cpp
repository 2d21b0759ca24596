#include "automation/start_boost.h"

#include "automation/game_dpi_awareness.h"
#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "automation/pixel_probe.h"
#include "base/debug_trace.h"

namespace {

constexpr std::uint32_t kPassPause = 100;
// While armed with the game in front the race may start at any moment: the marks are looked for
// five times as often, so the boost follows them within a few tens of milliseconds.
constexpr std::uint32_t kArmedPassPause = 20;
constexpr std::uint32_t kReadyKeyHold = 30;
constexpr std::uint32_t kAfterReady = 500;
constexpr std::uint32_t kRePressGap = 30;
constexpr std::uint32_t kRePressDelay = 100;

platform::WindowHandle GameOf(const BoostContext& context) {
  return static_cast<platform::WindowHandle>(context.m_hwndGame.load());
}

// The running mark is taken before the thread starts and given back when none could start.
void StartWorkerUnlessRunning(const std::shared_ptr<BoostContext>& context, platform::Workers& workers) {
  int idle = 0;
  if (!context->m_bWorkerRunning.compare_exchange_strong(idle, 1)) return;
  if (!workers.Start([context] { RunBoostWorker(*context); })) context->m_bWorkerRunning = 0;
}

// The up arrow as the start boost drives it: extended key events with its scan code.
void SendUpArrow(platform::GameDesktop& desktop, bool up) {
  const unsigned flags = platform::kKeyEventExtended | (up ? platform::kKeyEventUp : 0);
  desktop.SendKeyEvent(game::kVkUp, desktop.ScanCode(game::kVkUp), flags, ToolKeyExtra(0));
}

// Key-up then key-down: the game sees a fresh press that stays held.
void RePressUpArrow(BoostContext& context) {
  SendUpArrow(context.desktop, true);
  context.time.Pause(kRePressGap);
  SendUpArrow(context.desktop, false);
}

// What the state asked for after an event.
void Carry(BoostContext& context, const BoostActions& actions) {
  platform::Timers& timers = *context.timers;
  if (actions.pressUp) RePressUpArrow(context);
  if (actions.releaseUp) SendUpArrow(context.desktop, true);
  if (actions.startEndTimer) timers.StartTimer(kBoostEndTimer, kBoostHold);
  if (actions.stopEndTimer) timers.StopTimer(kBoostEndTimer);
  if (actions.startRearmPoll) timers.StartTimer(kRearmPollTimer, kRearmPollPeriod);
  if (actions.stopRearmPoll) timers.StopTimer(kRearmPollTimer);
}

bool ReadyProbeHolds(BoostContext& context, platform::DeviceContext dc, bool narrow) {
  for (const game::ProbePixel& probe : game::kReadyProbe) {
    const platform::Point at = ReadyProbePoint(probe, narrow);
    if (!PixelNear(context.desktop, dc, at.x, at.y, probe.r, probe.g, probe.b, game::kReadyProbeTolerance)) {
      return false;
    }
  }
  return true;
}

// Escape then F5, each held 30 ms, sent straight to the game window.
void PressReadyKeys(BoostContext& context, platform::WindowHandle game) {
  for (const unsigned vk : {game::kVkEscape, game::kVkF5}) {
    context.desktop.SendKeyMessage(game, platform::kWmKeyDown, vk, 0);
    context.time.Pause(kReadyKeyHold);
    context.desktop.SendKeyMessage(game, platform::kWmKeyUp, vk, 0);
  }
}

void AutoPrepare(BoostContext& context, platform::WindowHandle game, platform::DeviceContext dc) {
  if (!ReadyProbeHolds(context, dc, IsNarrowGameWindow(context.desktop, game))) {
    DebugTrace("test prepare = FALSE");
    return;
  }
  DebugTrace("test prepare = TRUE");
  PressReadyKeys(context, game);
  context.time.Pause(kAfterReady);
}

// The three white marks of the race start, probed only with the game in front. True while the
// boost stays armed for the next pass.
bool StartBoost(BoostContext& context, platform::WindowHandle game, platform::DeviceContext dc) {
  if (context.desktop.ForegroundWindow() != game) return false;
  const std::uint64_t probed = context.time.NowMilliseconds();
  const platform::Point client =
      EstimatedClientSize(context.desktop.WindowRect(game), FrameAllowanceOf(context.windows7));
  bool lit[3];
  for (int i = 0; i < 3; ++i) {
    const platform::Point at = StartSignalPoint(client, game::kStartSignal[i]);
    lit[i] = PixelNear(context.desktop, dc, at.x, at.y, 255, 255, 255, game::kStartSignalTolerance);
  }
  DebugTrace("bCheckStartResA = %d , bCheckStartResB = %d , bCheckStartResC = %d , m_bRunKeyFlag = %d", lit[0], lit[1],
             lit[2], context.state.MayFire() ? 1 : 0);
  const BoostActions actions = context.state.OnStartMarks(lit[0] && lit[1] && lit[2]);
  if (actions.pressUp) DebugTrace("起跑加速开始！");
  Carry(context, actions);
  if (actions.pressUp) {
    DebugTrace("起跑加速结束！");
    context.m_nReactionMs = static_cast<int>(context.time.NowMilliseconds() - probed);
    if (context.onBoostFired) context.onBoostFired();
  }
  return context.state.Armed();
}

bool BothSwitchesOff(const BoostContext& context) { return context.m_bAutoPrepare == 0 && !context.state.SwitchOn(); }

}  // namespace

void SetAutoPrepare(const std::shared_ptr<BoostContext>& context, platform::Workers& workers, bool on) {
  context->m_bAutoPrepare = on ? 1 : 0;
  if (on) StartWorkerUnlessRunning(context, workers);
}

// While the start boost is on the keyboard hook lets the program's up arrow through.
void SetRunAdd(const std::shared_ptr<BoostContext>& context, platform::Workers& workers, bool on) {
  Carry(*context, context->state.SetSwitch(on));
  if (on) StartWorkerUnlessRunning(context, workers);
}

// A switch turned on just as the worker gives up its running mark finds no worker to start; the
// worker then takes the mark back itself and goes on, so a checked switch never stays idle.
void RunBoostWorker(BoostContext& context) {
  DebugTrace("进入线程！");
  GameDpiAwareness awareness(context.desktop);
  for (;;) {
    while (RunBoostPass(context, awareness)) {
    }
    int idle = 0;
    if (BothSwitchesOff(context) || !context.m_bWorkerRunning.compare_exchange_strong(idle, 1)) return;
  }
}

bool RunBoostPass(BoostContext& context, GameDpiAwareness& awareness) {
  if (BothSwitchesOff(context)) {
    context.m_bWorkerRunning = 0;
    DebugTrace("退出线程1！");
    return false;
  }
  platform::GameDesktop& desktop = context.desktop;
  const platform::WindowHandle game = GameOf(context);
  if (!desktop.IsWindowValid(game)) {
    context.m_hwndGame = static_cast<std::uintptr_t>(FindGameWindow(desktop));
    context.time.Pause(kPassPause);
    return true;
  }
  if (desktop.IsMinimized(game)) {
    context.time.Pause(kPassPause);
    return true;
  }
  awareness.Follow(game);
  const platform::DeviceContext dc = desktop.GetClientDC(game);
  if (dc == platform::DeviceContext::kNone) {
    DebugTrace("GetLast Error = %d , m_hwndGame = %x ", desktop.LastError(), static_cast<unsigned>(game));
    context.time.Pause(kPassPause);
    return true;
  }
  if (context.m_bAutoPrepare != 0) AutoPrepare(context, game, dc);
  bool armed = false;
  if (context.state.SwitchOn()) {
    armed = StartBoost(context, game, dc);
  } else {
    context.state.OnPassWithoutBoost();
  }
  desktop.ReleaseClientDC(game, dc);
  context.time.Pause(armed ? kArmedPassPause : kPassPause);
  return true;
}

void OnBoostEndTimer(BoostContext& context) {
  Carry(context, context.state.OnBoostEnd());
  DebugTrace("killer......................... ");
}

// Reads the game window in the game's own DPI awareness for the moment of the probe; the main
// window's thread then has its own back.
void OnRearmPollTimer(BoostContext& context) {
  platform::GameDesktop& desktop = context.desktop;
  const platform::WindowHandle game = GameOf(context);
  const std::uintptr_t ownAwareness = desktop.EnterWindowDpiAwareness(game);
  const platform::DeviceContext dc = desktop.GetClientDC(game);
  const platform::Point at = TealMarkPoint(desktop.WindowRect(game), FrameAllowanceOf(context.windows7));
  const bool teal = IsTealMarkPixel(desktop, dc, at.x, at.y);
  Carry(context, context.state.OnRearmPoll(teal));
  if (!teal) {
    DebugTrace("g_bKBOperate = F");
  } else {
    DebugTrace("g_bKBOperate = T");
    if (!context.state.SwitchOn()) DebugTrace("run add  close g_bKBOperate = F");
  }
  if (dc != platform::DeviceContext::kNone) desktop.ReleaseClientDC(game, dc);
  desktop.RestoreDpiAwareness(ownAwareness);
}

void OnRePressMessage(BoostContext& context) {
  const BoostActions actions = context.state.OnRePress();
  if (actions.pressUp) context.time.Pause(kRePressDelay);
  Carry(context, actions);
}

void ReleaseBoostKey(BoostContext& context) {
  const BoostActions actions = context.state.OnToolEnd();
  Carry(context, actions);
  if (actions.releaseUp) DebugTrace("起跑加速中退出，松开上箭头");
}

void StopBoost(BoostContext& context) {
  context.m_bAutoPrepare = 0;
  Carry(context, context.state.SetSwitch(false));
  ReleaseBoostKey(context);
}
