// Synthetic keystrokes on the simulated desktop: exact events, scan codes and pauses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/keystrokes.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/virtual_time.h"

namespace {

using platform::sim::InputEvent;

// Flag values of the logged key events: 2 marks a release and 1 an extended key, so kExtendedUp
// carries both.
constexpr unsigned kDown = 0;
constexpr unsigned kUp = 2;
constexpr unsigned kExtendedUp = 3;
constexpr unsigned kExtendedDown = 1;

// Scan codes of a US keyboard.
unsigned ScanOf(unsigned vk) {
  // Gives 0 for any key not listed; the expected events use only listed keys.
  switch (vk) {
    case 16:
      return 0x2A;
    case 17:
      return 0x1D;
    case 18:
      return 0x38;
    case 38:
      return 0x48;
    case 86:
      return 0x2F;
    default:
      return 0;
  }
}

// A key event of the tool: tagged, with the modifiers in the low byte.
std::string Key(std::uint64_t time, unsigned vk, unsigned flags, int modifiers = 0) {
  // Builds the log line the tool should produce. The scan code comes from ScanOf and extra is the
  // tool's tag with the modifier bits, so events of the pressed key carry the modifiers while the
  // modifier keys' own events carry 0.
  InputEvent event;
  event.time = time;
  event.vk = vk;
  event.scan = ScanOf(vk);
  event.flags = flags;
  event.extra = ToolKeyExtra(modifiers);
  return Describe(event);
}

class KeystrokesTest : public testing::Test {
 protected:
  platform::sim::VirtualTime time_;
  platform::sim::SimDesktop desktop_{time_};
};

// A default event is a key event at time 0. Message codes print as four hex digits and mouse flags
// in hex, while a key event's virtual key and flags print in decimal.
TEST(InputLog, DescribesEachKind) {
  InputEvent key;
  key.time = 50;
  key.vk = 86;
  key.scan = 0x2F;
  key.flags = 2;
  EXPECT_EQ(Describe(key), "50 key 86 scan 0x2F flags 2 extra 0");
  InputEvent message;
  message.kind = InputEvent::Kind::kKeyMessage;
  message.message = 0x0100;
  message.vk = 27;
  EXPECT_EQ(Describe(message), "0 message 0x0100 vk 27 lparam 0");
  InputEvent cursor;
  cursor.kind = InputEvent::Kind::kCursor;
  cursor.time = 5;
  cursor.cursor = {600, 170};
  EXPECT_EQ(Describe(cursor), "5 cursor 600,170");
  InputEvent mouse;
  mouse.kind = InputEvent::Kind::kMouseButton;
  mouse.flags = 0x8002;
  EXPECT_EQ(Describe(mouse), "0 mouse 0x8002");
}

// Bits 1, 2 and 4 stand for Shift (16), Ctrl (17) and Alt (18). They go down in the order Ctrl,
// Shift, Alt and come up in reverse, and mask 0 sends nothing.
TEST_F(KeystrokesTest, HoldModifiersPressesCtrlShiftAltAndReleasesInReverse) {
  HoldModifiers(desktop_, 7, true);
  HoldModifiers(desktop_, 7, false);
  HoldModifiers(desktop_, 0, true);
  EXPECT_EQ(desktop_.LogLines(), (std::vector<std::string>{Key(0, 17, kDown), Key(0, 16, kDown), Key(0, 18, kDown),
                                                           Key(0, 18, kUp), Key(0, 16, kUp), Key(0, 17, kUp)}));
}

// Modifiers go down before the key, and the releases come 50 ms later. Alt alone is released after
// the key; in any other mix the modifiers are released first, as in case 5, where Alt and then
// Shift come up before V.
TEST(Keystrokes, PressKeyHoldsFiftyMillisecondsInsideItsModifiers) {
  struct Case {
    int modifiers;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {0, {Key(0, 86, kDown), Key(50, 86, kUp)}},
      {1, {Key(0, 16, kDown), Key(0, 86, kDown, 1), Key(50, 16, kUp), Key(50, 86, kUp, 1)}},
      {2, {Key(0, 17, kDown), Key(0, 86, kDown, 2), Key(50, 17, kUp), Key(50, 86, kUp, 2)}},
      {4, {Key(0, 18, kDown), Key(0, 86, kDown, 4), Key(50, 86, kUp, 4), Key(50, 18, kUp)}},
      {5,
       {Key(0, 16, kDown), Key(0, 18, kDown), Key(0, 86, kDown, 5), Key(50, 18, kUp), Key(50, 16, kUp),
        Key(50, 86, kUp, 5)}},
      {7,
       {Key(0, 17, kDown), Key(0, 16, kDown), Key(0, 18, kDown), Key(0, 86, kDown, 7), Key(50, 18, kUp),
        Key(50, 16, kUp), Key(50, 17, kUp), Key(50, 86, kUp, 7)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    platform::sim::VirtualTime time;
    platform::sim::SimDesktop desktop(time);
    PressKey(desktop, time, 86, c.modifiers);
    EXPECT_EQ(desktop.LogLines(), c.events);
  }
}

// The key first gets an extended release and, 20 ms later, an extended press. With Alt alone the
// press waits 40 ms and Alt is released after it.
TEST(Keystrokes, TapKeyExtendedSendsUpThenDownAndLeavesTheKeyDown) {
  struct Case {
    int modifiers;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {0, {Key(0, 38, kExtendedUp), Key(20, 38, kExtendedDown)}},
      {1, {Key(0, 16, kDown), Key(0, 38, kExtendedUp, 1), Key(20, 16, kUp), Key(20, 38, kExtendedDown, 1)}},
      {2, {Key(0, 17, kDown), Key(0, 38, kExtendedUp, 2), Key(20, 17, kUp), Key(20, 38, kExtendedDown, 2)}},
      {4, {Key(0, 18, kDown), Key(0, 38, kExtendedUp, 4), Key(40, 38, kExtendedDown, 4), Key(40, 18, kUp)}},
      {5,
       {Key(0, 16, kDown), Key(0, 18, kDown), Key(0, 38, kExtendedUp, 5), Key(20, 18, kUp), Key(20, 16, kUp),
        Key(20, 38, kExtendedDown, 5)}},
      {7,
       {Key(0, 17, kDown), Key(0, 16, kDown), Key(0, 18, kDown), Key(0, 38, kExtendedUp, 7), Key(20, 18, kUp),
        Key(20, 16, kUp), Key(20, 17, kUp), Key(20, 38, kExtendedDown, 7)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.modifiers);
    platform::sim::VirtualTime time;
    platform::sim::SimDesktop desktop(time);
    TapKeyExtended(desktop, time, 38, c.modifiers);
    EXPECT_EQ(desktop.LogLines(), c.events);
  }
}

// Key 0 is dropped before any modifier is pressed or any pause is taken, so the log stays empty
// and the virtual clock stays at 0.
TEST_F(KeystrokesTest, KeyZeroSendsNothingAndTakesNoTime) {
  for (const int modifiers : {0, 1, 2, 4, 5, 7}) {
    PressKey(desktop_, time_, 0, modifiers);
    TapKeyExtended(desktop_, time_, 0, modifiers);
  }
  EXPECT_TRUE(desktop_.LogLines().empty());
  EXPECT_EQ(time_.NowMilliseconds(), 0u);
}

// Because each tap ends with the key down, the second tap's opening release at 20 ms lets go of
// the key the first tap left down.
TEST_F(KeystrokesTest, ConsecutiveTapsOfOneKeyReleaseItFirst) {
  TapKeyExtended(desktop_, time_, 38, 0);
  TapKeyExtended(desktop_, time_, 38, 0);
  EXPECT_EQ(desktop_.LogLines(), (std::vector<std::string>{Key(0, 38, kExtendedUp), Key(20, 38, kExtendedDown),
                                                           Key(20, 38, kExtendedUp), Key(40, 38, kExtendedDown)}));
}

}  // namespace
