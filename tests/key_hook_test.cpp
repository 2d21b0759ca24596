// The keyboard hook's up-arrow policy: its decision table and the work it does per event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/key_hook.h"
#include "automation/keystrokes.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::KeyHookEvent;

// Flag bit that marks an event as injected rather than typed; the rows for another program and for
// the tool both carry it.
constexpr std::uint32_t kInjected = platform::kKeyHookInjected;

// Collects the decision's trace texts in order and skips null entries, so a row can compare them
// with a plain vector.
std::vector<std::string> Traces(const KeyHookDecision& decision) {
  std::vector<std::string> traces;
  for (const char* trace : decision.traces) {
    if (trace != nullptr) traces.emplace_back(trace);
  }
  return traces;
}

// Each row fixes the message (0x100 key down, 0x101 key up), who sent it, whether the game is in
// front and the flag, then expects the swallow decision and the traces. Read together, a typed up
// arrow, down or up, is swallowed only when the game is in front and the flag is nonzero (1 or -7
// alike). An injected press passes only when the game is in front: from another program only with
// a nonzero flag, from the tool whatever the flag.
TEST(KeyHookTable, UpArrowRows) {
  enum Origin { kUser, kOtherProgram, kTool };
  struct Row {
    std::uint32_t message;
    Origin origin;
    bool gameInFront;
    int kbOperate;
    bool swallow;
    std::vector<std::string> traces;
  };
  const std::vector<std::string> injectedDown{"使用了keybd_event函数按下了 VK_UP"};
  const std::vector<std::string> injectedUp{"使用了keybd_event函数弹起 VK_UP"};
  const Row rows[] = {
      {0x100, kUser, false, 0, false, {"键盘按下进入", "键盘按下VK_UP！"}},
      {0x100, kUser, false, 1, false, {"键盘按下进入", "键盘按下VK_UP！"}},
      {0x100, kUser, true, 0, false, {"键盘按下进入", "键盘按下VK_UP！"}},
      {0x100, kUser, true, 1, true, {"键盘按下进入", "不让键盘按下VK_UP return "}},
      {0x100, kUser, true, -7, true, {"键盘按下进入", "不让键盘按下VK_UP return "}},
      {0x100, kOtherProgram, false, 0, true, {}},
      {0x100, kOtherProgram, false, 1, true, {}},
      {0x100, kOtherProgram, true, 0, true, {}},
      {0x100, kOtherProgram, true, 1, false, injectedDown},
      // The tool's own taps (the dance's up arrows) pass whatever the boost's state, with the game in front.
      {0x100, kTool, false, 0, true, {}},
      {0x100, kTool, false, 1, true, {}},
      {0x100, kTool, true, 0, false, injectedDown},
      {0x100, kTool, true, 1, false, injectedDown},
      {0x101, kUser, false, 0, false, {"键盘弹起进入"}},
      {0x101, kUser, false, 1, false, {"键盘弹起进入"}},
      {0x101, kUser, true, 0, false, {"键盘弹起进入", "使用了键盘VK_UP弹起"}},
      {0x101, kUser, true, 1, true, {"键盘弹起进入", "使用了键盘VK_UP不弹起 return "}},
      // An injected release always passes: a swallowed one leaves the up arrow held by the system.
      {0x101, kOtherProgram, false, 0, false, injectedUp},
      {0x101, kOtherProgram, false, 1, false, injectedUp},
      {0x101, kOtherProgram, true, 0, false, injectedUp},
      {0x101, kOtherProgram, true, 2, false, injectedUp},
      {0x101, kTool, false, 1, false, injectedUp},
      {0x101, kTool, true, 0, false, injectedUp},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.message << std::dec << " origin " << row.origin << " in front "
                                    << row.gameInFront << " flag " << row.kbOperate);
    // User events carry only bit 0x1, while both injected origins add kInjected, so only the extra
    // value tells the tool from another program.
    KeyHookEvent event{0, row.message, 38, row.origin == kUser ? 0x1u : kInjected | 0x1};
    // Another program's extra information may be anything but the tool's tag.
    event.extra = row.origin == kTool ? ToolKeyExtra(0) : row.origin == kOtherProgram ? 0x54565900u : 0;
    const KeyHookDecision decision = DecideKeyHook(event, row.gameInFront, row.kbOperate);
    EXPECT_EQ(decision.swallow, row.swallow);
    EXPECT_EQ(Traces(decision), row.traces);
  }
}

// Other keys, the system-key message, a code other than 0 and message 0x0102 must pass untouched
// and leave no trace, whether the game is in front or not, even with the flag at 1.
TEST(KeyHookTable, EverythingElsePassesWithoutTrace) {
  const KeyHookEvent events[] = {
      {0, 0x100, 40, kInjected},                             // down arrow
      {0, 0x101, 37, 0},                                     // left arrow
      {0, 0x100, 86, kInjected},                             // V
      {0, 0x104, 38, 0x20},                                  // system key: Alt held
      {0, 0x105, 38, kInjected}, {1, 0x100, 38, kInjected},  // not an action code
      {0, 0x0102, 38, 0},
  };
  for (const KeyHookEvent& event : events) {
    SCOPED_TRACE(testing::Message() << event.code << " " << std::hex << event.message << " " << std::dec << event.vk);
    for (const bool inFront : {false, true}) {
      const KeyHookDecision decision = DecideKeyHook(event, inFront, 1);
      EXPECT_FALSE(decision.swallow);
      EXPECT_TRUE(Traces(decision).empty());
    }
  }
}

// FilterGameKey finds the game window itself on each call, so opening the window and bringing it
// forward change the outcome for the same two events without new setup.
TEST(KeyHookFilter, LooksTheGameUpAtEveryEventAndDecidesWithTheFlagItIsGiven) {
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  const KeyHookEvent userDown{0, 0x100, 38, 0};
  const KeyHookEvent injectedDown{0, 0x100, 38, kInjected};

  EXPECT_FALSE(FilterGameKey(desktop, userDown, 1)) << "no game: never in front";
  EXPECT_TRUE(FilterGameKey(desktop, injectedDown, 1));

  // Open but not foreground counts as not in front: the user's press passes and the injected one
  // is still swallowed.
  const platform::WindowHandle game = desktop.OpenGameWindow("GAMEAPP", {0, 0, 1040, 806}, 1032, 772);
  EXPECT_FALSE(FilterGameKey(desktop, userDown, 1)) << "game behind another window";
  EXPECT_TRUE(FilterGameKey(desktop, injectedDown, 1));

  desktop.SetForeground(game);
  EXPECT_TRUE(FilterGameKey(desktop, userDown, 1));
  EXPECT_FALSE(FilterGameKey(desktop, injectedDown, 1));

  // With flag 0 the user's press passes and an untagged injected press is swallowed, as in the
  // other-program rows.
  EXPECT_FALSE(FilterGameKey(desktop, userDown, 0));
  EXPECT_TRUE(FilterGameKey(desktop, injectedDown, 0));
}

#if !defined(_WIN32)
// Traces go to standard error one after another with no separator: two for the user's release,
// then one for the injected press.
TEST(KeyHookFilter, WritesTheTracesOfItsRow) {
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  desktop.SetForeground(desktop.OpenGameWindow("GAMEAPP", {0, 0, 1040, 806}, 1032, 772));
  testing::internal::CaptureStderr();
  FilterGameKey(desktop, {0, 0x101, 38, 0}, 1);
  FilterGameKey(desktop, {0, 0x100, 38, kInjected}, 1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "键盘弹起进入使用了键盘VK_UP不弹起 return 使用了keybd_event函数按下了 VK_UP");
}
#endif

}  // namespace
