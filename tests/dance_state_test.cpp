// The dance's switch and hotkey alone: what start-up and each save ask of the system's hotkey,
// and which hotkey presses start a pass.
#include "automation/dance_state.h"

#include <gtest/gtest.h>

#include "automation/dance_keys.h"

namespace {

TEST(DanceState, StartUpRegistersOnlyADanceSwitchedOn) {
  DanceState off;
  EXPECT_EQ(off.OnStart({false, 114, 0}), DanceHotkey{}) << "the key stays free";
  EXPECT_FALSE(off.OnHotkey(kDanceHotkeyId));

  DanceState on;
  EXPECT_EQ(on.OnStart({true, 114, 0}), (DanceHotkey{true, 114, 0, 114}));
  EXPECT_TRUE(on.OnHotkey(kDanceHotkeyId));
}

// The control's flags (1 Shift, 2 Ctrl, 4 Alt, 8 extended) go to the control as they are and to
// the system as its own flags.
TEST(DanceState, SavedSettingsRegisterTheHotkeyWhateverTheSwitch) {
  struct Row {
    DanceSettings saved;
    DanceHotkey hotkey;
  };
  const Row rows[] = {
      {{true, 114, 0}, {true, 114, 0, 0x0072}},
      {{false, 114, 0}, {true, 114, 0, 0x0072}},
      {{true, 0x41, 1}, {true, 0x41, kHotkeyModShift, 0x0141}},
      {{true, 0x41, 2 | 4}, {true, 0x41, kHotkeyModControl | kHotkeyModAlt, 0x0641}},
      {{true, 0x70, 8}, {true, 0x70, 0, 0x0870}},
      {{true, 0x141, 0x102}, {true, 0x141, 0, 0x0241}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.saved.on << " " << row.saved.key << " " << row.saved.modifiers);
    DanceState state;
    EXPECT_EQ(state.OnSettingsSaved(row.saved), row.hotkey);
    EXPECT_EQ(state.On(), row.saved.on);
  }
}

TEST(DanceState, HotkeyStartsAPassOnlyForItsIdentifierWhileTheDanceIsOn) {
  struct Row {
    bool savedOn;
    std::uintptr_t id;
    bool starts;
  };
  const Row rows[] = {
      {true, kDanceHotkeyId, true},
      {true, kDanceHotkeyId + 1, false},
      {true, 0, false},
      {false, kDanceHotkeyId, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.savedOn << " " << row.id);
    DanceState state;
    state.OnStart({true, 114, 0});
    state.OnSettingsSaved({row.savedOn, 114, 0});
    EXPECT_EQ(state.OnHotkey(row.id), row.starts);
  }
}

}  // namespace
