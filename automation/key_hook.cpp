/*
 * Implements the up-arrow policy as a pure decision on the event, whether the game is in front,
 * and the flag, so the table can be checked without a live hook; FilterGameKey adds the game
 * lookup and the tracing. Each case returns whether to swallow and up to two fixed trace texts.
 */
#include "automation/key_hook.h"

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "automation/keystrokes.h"
#include "base/debug_trace.h"

namespace {

KeyHookDecision UserKeyDown(bool gameInFront, int kbOperate) {
  if (gameInFront && kbOperate != 0) return {true, {"键盘按下进入", "不让键盘按下VK_UP return "}};
  return {false, {"键盘按下进入", "键盘按下VK_UP！"}};
}

KeyHookDecision UserKeyUp(bool gameInFront, int kbOperate) {
  // A user's release with the game elsewhere always passes and writes only the entry trace.
  if (!gameInFront) return {false, {"键盘弹起进入", nullptr}};
  if (kbOperate != 0) return {true, {"键盘弹起进入", "使用了键盘VK_UP不弹起 return "}};
  return {false, {"键盘弹起进入", "使用了键盘VK_UP弹起"}};
}

KeyHookDecision InjectedKeyDown(bool toolKey, bool gameInFront, int kbOperate) {
  // With the flag clear, an untagged injected key-down is swallowed, so only the tool's tagged
  // key-downs reach the game.
  if (!gameInFront || (kbOperate == 0 && !toolKey)) return {true, {}};
  return {false, {"使用了keybd_event函数按下了 VK_UP", nullptr}};
}

KeyHookDecision InjectedKeyUp() { return {false, {"使用了keybd_event函数弹起 VK_UP", nullptr}}; }

}  // namespace

KeyHookDecision DecideKeyHook(const platform::KeyHookEvent& event, bool gameInFront, int kbOperate) {
  const bool down = event.message == platform::kWmKeyDown;
  // Only exact key-down and key-up messages for the up arrow with code 0 are judged; any other
  // event returns the default, which passes and writes nothing.
  if (event.code != 0 || event.vk != game::kVkUp || (!down && event.message != platform::kWmKeyUp)) return {};
  if (event.flags & platform::kKeyHookInjected) {
    return down ? InjectedKeyDown(IsToolKey(event.extra), gameInFront, kbOperate) : InjectedKeyUp();
  }
  return down ? UserKeyDown(gameInFront, kbOperate) : UserKeyUp(gameInFront, kbOperate);
}

bool FilterGameKey(platform::GameDesktop& desktop, const platform::KeyHookEvent& event, int kbOperate) {
  const KeyHookDecision decision = DecideKeyHook(event, IsGameInFront(desktop), kbOperate);
  for (const char* trace : decision.traces) {
    if (trace != nullptr) DebugTrace("%s", trace);
  }
  return decision.swallow;
}
