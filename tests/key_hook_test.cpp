// The keyboard hook's up-arrow policy: its decision table and the work it does per event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/kb_operate.h"
#include "automation/key_hook.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::KeyHookEvent;

constexpr std::uint32_t kInjected = platform::kKeyHookInjected;

std::vector<std::string> Traces(const KeyHookDecision& decision) {
  std::vector<std::string> traces;
  for (const char* trace : decision.traces) {
    if (trace != nullptr) traces.emplace_back(trace);
  }
  return traces;
}

// Restores the process-wide flag after a test changes it.
class KbOperateGuard {
 public:
  KbOperateGuard() : saved_(g_bKBOperate.load()) {}
  ~KbOperateGuard() { g_bKBOperate = saved_; }

 private:
  int saved_;
};

TEST(KbOperate, IsSetAtProcessStart) { EXPECT_EQ(g_bKBOperate.load(), 1); }

TEST(KeyHookTable, UpArrowRows) {
  struct Row {
    std::uint32_t message;
    bool injected;
    bool gameInFront;
    int kbOperate;
    bool swallow;
    std::vector<std::string> traces;
  };
  const Row rows[] = {
      {0x100, false, false, 0, false, {"键盘按下进入", "键盘按下VK_UP！"}},
      {0x100, false, false, 1, false, {"键盘按下进入", "键盘按下VK_UP！"}},
      {0x100, false, true, 0, false, {"键盘按下进入", "键盘按下VK_UP！"}},
      {0x100, false, true, 1, true, {"键盘按下进入", "不让键盘按下VK_UP return "}},
      {0x100, false, true, -7, true, {"键盘按下进入", "不让键盘按下VK_UP return "}},
      {0x100, true, false, 0, true, {}},
      {0x100, true, false, 1, true, {}},
      {0x100, true, true, 0, true, {}},
      {0x100, true, true, 1, false, {"使用了keybd_event函数按下了 VK_UP"}},
      {0x101, false, false, 0, false, {"键盘弹起进入"}},
      {0x101, false, false, 1, false, {"键盘弹起进入"}},
      {0x101, false, true, 0, false, {"键盘弹起进入", "使用了键盘VK_UP弹起"}},
      {0x101, false, true, 1, true, {"键盘弹起进入", "使用了键盘VK_UP不弹起 return "}},
      {0x101, true, false, 0, true, {}},
      {0x101, true, false, 1, true, {}},
      {0x101, true, true, 0, true, {}},
      {0x101, true, true, 2, false, {"使用了keybd_event函数弹起 VK_UP"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << std::hex << row.message << std::dec << " injected " << row.injected
                                    << " in front " << row.gameInFront << " flag " << row.kbOperate);
    const KeyHookEvent event{0, row.message, 38, row.injected ? kInjected | 0x1 : 0x1};
    const KeyHookDecision decision = DecideKeyHook(event, row.gameInFront, row.kbOperate);
    EXPECT_EQ(decision.swallow, row.swallow);
    EXPECT_EQ(Traces(decision), row.traces);
  }
}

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

TEST(KeyHookFilter, LooksTheGameUpAndReadsTheFlagAtEveryEvent) {
  const KbOperateGuard guard;
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  const KeyHookEvent userDown{0, 0x100, 38, 0};
  const KeyHookEvent injectedDown{0, 0x100, 38, kInjected};

  g_bKBOperate = 1;
  EXPECT_FALSE(FilterGameKey(desktop, userDown)) << "no game: never in front";
  EXPECT_TRUE(FilterGameKey(desktop, injectedDown));

  const platform::WindowHandle game = desktop.OpenGameWindow("GAMEAPP", {0, 0, 1040, 806}, 1032, 772);
  EXPECT_FALSE(FilterGameKey(desktop, userDown)) << "game behind another window";
  EXPECT_TRUE(FilterGameKey(desktop, injectedDown));

  desktop.SetForeground(game);
  EXPECT_TRUE(FilterGameKey(desktop, userDown));
  EXPECT_FALSE(FilterGameKey(desktop, injectedDown));

  g_bKBOperate = 0;
  EXPECT_FALSE(FilterGameKey(desktop, userDown));
  EXPECT_TRUE(FilterGameKey(desktop, injectedDown));
}

#if !defined(_WIN32)
TEST(KeyHookFilter, WritesTheTracesOfItsRow) {
  const KbOperateGuard guard;
  platform::sim::VirtualTime time;
  platform::sim::SimDesktop desktop(time);
  desktop.SetForeground(desktop.OpenGameWindow("GAMEAPP", {0, 0, 1040, 806}, 1032, 772));
  g_bKBOperate = 1;
  testing::internal::CaptureStderr();
  FilterGameKey(desktop, {0, 0x101, 38, 0});
  FilterGameKey(desktop, {0, 0x100, 38, kInjected});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "键盘弹起进入使用了键盘VK_UP不弹起 return 使用了keybd_event函数按下了 VK_UP");
}
#endif

}  // namespace
