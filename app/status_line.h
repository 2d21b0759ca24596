#pragma once
// The line that says what the automation sees now, shown in the main window and in the tray icon's
// tip: the game window and its client size, the start boost's phase, the last boost's reaction, the
// dance's hotkey. Texts are GBK.
#include <string>

#include "automation/boost_state.h"
#include "automation/dance_state.h"
#include "automation/game_facts.h"
#include "platform/game_desktop.h"

struct BoostContext;

enum class GameSight { kNotFound, kMinimized, kShown };

struct StatusFacts {
  GameSight game = GameSight::kNotFound;
  // The client size as the start boost estimates it from the outer rectangle.
  platform::Point client;
  BoostPhase boost = BoostPhase::kOff;
  int reactionMs = -1;  // the last boost's, -1 before the first
  bool danceOn = false;
  unsigned danceKey = 0;
  unsigned danceModifiers = 0;  // the hotkey control's flags: 1 Shift, 2 Ctrl, 4 Alt
  bool operator==(const StatusFacts&) const = default;
};

// For example "游戏 1024×768 · 起跑加速 待命 · 上次反应 42 ms · 伴舞 F3".
std::string StatusLineText(const StatusFacts& facts);
// The tray icon's tip: the tool's name over the line.
std::string StatusTipText(const std::string& line);
// For example "Ctrl+Shift+F3"; a key without a name shows its code.
std::string HotkeyName(unsigned key, unsigned modifiers);

// Follows the game window for the line: the window seen last while it lives, else a fresh lookup
// by class, so the game may close and start again. The size is read in the game window's own DPI
// awareness, as the start boost's worker reads it.
class GameWatch {
 public:
  GameWatch(platform::GameDesktop& desktop, bool windows7);
  void Look(StatusFacts& facts);

 private:
  platform::GameDesktop& m_desktop;
  game::FrameAllowance m_frame;
  platform::WindowHandle m_hwndGame = platform::WindowHandle::kNone;
};

// The facts now: the game as the watch sees it, the boost's phase and reaction, the dance's switch
// and hotkey as last registered.
StatusFacts GatherStatus(GameWatch& watch, const BoostContext& boost, bool danceOn, const DanceSettings& dance);
