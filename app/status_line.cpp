/*
 * Builds the status line and its tip text from StatusFacts, which GatherStatus fills from the game
 * window watch, the boost context and the dance settings. GameWatch keeps the game window's handle
 * between looks and searches again only when that handle is no longer valid. Parts are joined by "
 * · ", as in "游戏 1024×768 · 起跑加速 <phase> · 上次反应 120 ms".
 */
#include "app/status_line.h"

#include <cstdio>
#include <iterator>

#include "automation/game_window.h"
#include "automation/start_boost.h"

namespace {

constexpr char kSeparator[] = " · ";

std::string GameText(const StatusFacts& facts) {
  switch (facts.game) {
    case GameSight::kNotFound:
      return "未找到游戏";
    case GameSight::kMinimized:
      return "游戏已最小化";
    case GameSight::kShown:
      break;
  }
  // A shown window adds its estimated client size as width × height.
  return "游戏 " + std::to_string(facts.client.x) + "×" + std::to_string(facts.client.y);
}

struct NamedKey {
  unsigned key;
  const char* name;
};
constexpr NamedKey kNamedKeys[] = {
    {0x08, "Backspace"}, {0x09, "Tab"},    {0x0D, "Enter"},    {0x13, "Pause"},  {0x14, "CapsLock"}, {0x1B, "Esc"},
    {0x20, "Space"},     {0x21, "PageUp"}, {0x22, "PageDown"}, {0x23, "End"},    {0x24, "Home"},     {0x25, "Left"},
    {0x26, "Up"},        {0x27, "Right"},  {0x28, "Down"},     {0x2D, "Insert"}, {0x2E, "Delete"},   {0x6A, "Num *"},
    {0x6B, "Num +"},     {0x6D, "Num -"},  {0x6E, "Num ."},    {0x6F, "Num /"},
};

std::string KeyName(unsigned key) {
  // Digit and letter keys are named by their own character.
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return named.name;
  }
  char name[16];
  // Keys 0x70 to 0x87 become F1 to F24, and 0x60 to 0x69 become Num 0 to Num 9. Any other key is
  // shown by its low byte in hex.
  if (key >= 0x70 && key <= 0x87) {
    std::snprintf(name, sizeof name, "F%u", key - 0x6F);
  } else if (key >= 0x60 && key <= 0x69) {
    std::snprintf(name, sizeof name, "Num %u", key - 0x60);
  } else {
    std::snprintf(name, sizeof name, "键 0x%02X", key & 0xFFu);
  }
  return name;
}

}  // namespace

std::string StatusLineText(const StatusFacts& facts) {
  std::string line = GameText(facts) + kSeparator + "起跑加速 " + BoostPhaseName(facts.boost);
  // A negative reaction time means there is nothing to show, so its part is left out.
  if (facts.reactionMs >= 0) line += std::string(kSeparator) + "上次反应 " + std::to_string(facts.reactionMs) + " ms";
  if (facts.danceOn) line += kSeparator + ("伴舞 " + HotkeyName(facts.danceKey, facts.danceModifiers));
  return line;
}

std::string StatusTipText(const std::string& line) { return "QQ飞车Tavrix\n" + line; }

std::string HotkeyName(unsigned key, unsigned modifiers) {
  std::string name;
  // Modifiers are always written Ctrl, Alt, Shift, whatever their bits: key 'Q' with modifiers 6
  // gives "Ctrl+Alt+Q".
  if (modifiers & 2) name += "Ctrl+";
  if (modifiers & 4) name += "Alt+";
  if (modifiers & 1) name += "Shift+";
  return name + KeyName(key);
}

GameWatch::GameWatch(platform::GameDesktop& desktop, bool windows7)
    : m_desktop(desktop), m_frame(FrameAllowanceOf(windows7)) {}

void GameWatch::Look(StatusFacts& facts) {
  if (!m_desktop.IsWindowValid(m_hwndGame)) m_hwndGame = FindGameWindow(m_desktop);
  // The client size is reset, so a missing or minimized game reports zero.
  facts.client = {};
  if (m_hwndGame == platform::WindowHandle::kNone) {
    facts.game = GameSight::kNotFound;
  } else if (m_desktop.IsMinimized(m_hwndGame)) {
    facts.game = GameSight::kMinimized;
  } else {
    facts.game = GameSight::kShown;
    // The rect is read under the game window's DPI awareness, and the thread's own awareness is
    // restored right after.
    const std::uintptr_t ownAwareness = m_desktop.EnterWindowDpiAwareness(m_hwndGame);
    facts.client = EstimatedClientSize(m_desktop.WindowRect(m_hwndGame), m_frame);
    m_desktop.RestoreDpiAwareness(ownAwareness);
  }
}

StatusFacts GatherStatus(GameWatch& watch, const BoostContext& boost, bool danceOn, const DanceSettings& dance) {
  StatusFacts facts;
  watch.Look(facts);
  facts.boost = boost.state.Phase();
  facts.reactionMs = boost.m_nReactionMs;
  facts.danceOn = danceOn;
  facts.danceKey = dance.key;
  facts.danceModifiers = dance.modifiers;
  return facts;
}
