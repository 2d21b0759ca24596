#pragma once
// The diagnostic a player can save and show when the automation does not do what it should: what
// the tool sees of the game window now (a picture with the places it probes, each probe's colour
// against the colour it waits for), the switches, the start boost's state, the keyboard hook and
// the last traces. Nothing of the player's account, password or addresses goes into it.
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/boost_state.h"
#include "automation/diagnostic_marks.h"
#include "base/trace_redaction.h"
#include "platform/game_desktop.h"
#include "platform/keyboard_hook.h"

// One probed pixel: what it showed and what the automation waits for there.
struct ProbeReading {
  std::string name;
  platform::Point at;
  platform::Color read = platform::kInvalidColor;  // kInvalidColor: it could not be read
  std::vector<platform::Color> wanted;             // any one of these
  int tolerance = 0;                               // per channel
  bool holds = false;
};

// The game window as the automation sees it, in the window's own DPI awareness.
struct GameSnapshot {
  platform::Rect outer;
  platform::Rect client;
  platform::DpiAwareness awareness = platform::DpiAwareness::kUnknown;
  int sizeClass = 0;
  bool narrow = false;
  bool minimized = false;  // the automation then reads nothing
  std::vector<ProbeReading> probes;
  Picture picture;  // the client area as captured, with the marks drawn; empty when no capture
};

// Nothing when no game window exists.
std::optional<GameSnapshot> TakeGameSnapshot(platform::GameDesktop& desktop, bool windows7);

struct DiagnosticFacts {
  std::string version;
  std::tm localTime{};
  platform::VersionRecord windows;
  bool windows7 = false;
  int displayScale = 100;
  std::optional<GameSnapshot> game;
  std::vector<std::pair<std::string, bool>> switches;  // name, on
  BoostPhase boost = BoostPhase::kOff;
  bool hookInstalled = false;
  platform::KeyboardHookReport hook;
  std::vector<std::string> traces;  // oldest first
};

// "YYYYMMDD-HHMMSS": the name of the picture and the text without their endings.
std::string DiagnosticFileStem(const std::tm& localTime);

// The text file (GBK, CR LF lines). The traces go through RedactTrace with the secrets.
std::string DiagnosticText(const DiagnosticFacts& facts, std::span<const std::string> secrets);
