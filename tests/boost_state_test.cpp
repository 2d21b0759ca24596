// The start boost's state alone: each sequence of events from a fresh state, the answer to its
// last event and where it leaves the phase, the keyboard hook's flag and the held up arrow.
#include "automation/boost_state.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum class Event { kSwitchOn, kSwitchOff, kMarks, kNoMarks, kPassOff, kBoostEnd, kTeal, kNoTeal, kRePress, kToolEnd };

// OnPassWithoutBoost returns nothing, so kPassOff yields empty actions. The return after the
// switch covers values outside the enum.
BoostActions Apply(BoostState& state, Event event) {
  switch (event) {
    case Event::kSwitchOn:
      return state.SetSwitch(true);
    case Event::kSwitchOff:
      return state.SetSwitch(false);
    case Event::kMarks:
      return state.OnStartMarks(true);
    case Event::kNoMarks:
      return state.OnStartMarks(false);
    case Event::kPassOff:
      state.OnPassWithoutBoost();
      return {};
    case Event::kBoostEnd:
      return state.OnBoostEnd();
    case Event::kTeal:
      return state.OnRearmPoll(true);
    case Event::kNoTeal:
      return state.OnRearmPoll(false);
    case Event::kRePress:
      return state.OnRePress();
    case Event::kToolEnd:
      return state.OnToolEnd();
  }
  return {};
}

// Designated initializers leave every unnamed action false. EXPECT_EQ compares whole BoostActions
// values.
BoostActions Press() { return {.pressUp = true, .startEndTimer = true}; }
BoostActions EndOfBoost() { return {.releaseUp = true, .stopEndTimer = true, .startRearmPoll = true}; }
BoostActions StopPoll() { return {.stopRearmPoll = true}; }
BoostActions Release() { return {.releaseUp = true}; }

TEST(BoostState, EventTable) {
  using enum Event;
  using enum BoostPhase;
  struct Row {
    const char* name;
    std::vector<Event> events;
    BoostActions last;
    BoostPhase phase;
    int kbOperate;
    bool armed;
    bool upHeld;
  };
  // The table shows these rules. At process start kbOperate is 1 and the state is armed even while
  // kOff. Switching off mid-boost keeps the up arrow held and the phase kBoosting, until the end
  // timer releases it and lands in kOff. kRePress works without the switch but only once. kToolEnd
  // releases a held arrow only once.
  const Row rows[] = {
      {"process start: the program drives until the switch is applied", {}, {}, kOff, 1, true, false},
      {"a worker pass with the switch off hands the key to the user", {kPassOff}, {}, kOff, 0, false, false},
      {"switched on", {kSwitchOn}, {}, kArmed, 1, true, false},
      {"switched off", {kSwitchOn, kSwitchOff}, StopPoll(), kOff, 0, false, false},
      {"no marks yet", {kSwitchOn, kNoMarks}, {}, kArmed, 1, true, false},
      {"the marks fire a boost", {kSwitchOn, kMarks}, Press(), kBoosting, 1, false, true},
      {"one boost per arming", {kSwitchOn, kMarks, kMarks}, {}, kBoosting, 1, false, true},
      {"the end timer", {kSwitchOn, kMarks, kBoostEnd}, EndOfBoost(), kRacing, 0, false, false},
      {"racing without the teal mark", {kSwitchOn, kMarks, kBoostEnd, kNoTeal}, {}, kRacing, 0, false, false},
      {"the teal mark arms again", {kSwitchOn, kMarks, kBoostEnd, kTeal}, StopPoll(), kArmed, 1, true, false},
      {"marks while racing fire again", {kSwitchOn, kMarks, kBoostEnd, kMarks}, Press(), kBoosting, 1, false, true},
      {"switched off while boosting", {kSwitchOn, kMarks, kSwitchOff}, StopPoll(), kBoosting, 0, false, true},
      {"the boost still ends", {kSwitchOn, kMarks, kSwitchOff, kBoostEnd}, EndOfBoost(), kOff, 0, false, false},
      {"the teal mark with the switch off",
       {kSwitchOn, kMarks, kSwitchOff, kBoostEnd, kTeal},
       StopPoll(),
       kOff,
       0,
       false,
       false},
      {"WM_RUN_ADD_REPRESS", {kRePress}, Press(), kBoosting, 1, true, true},
      {"WM_RUN_ADD_REPRESS acts once", {kRePress, kBoostEnd, kRePress}, {}, kOff, 0, false, false},
      {"the tool ends mid-boost", {kSwitchOn, kMarks, kToolEnd}, Release(), kBoosting, 1, false, false},
      {"released once", {kSwitchOn, kMarks, kToolEnd, kToolEnd}, {}, kBoosting, 1, false, false},
      {"nothing held after the end timer", {kSwitchOn, kMarks, kBoostEnd, kToolEnd}, {}, kRacing, 0, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    BoostState state;
    BoostActions last;
    // last keeps only the answer to the final event. An empty list leaves it default-constructed,
    // which is why the first row expects {}.
    for (const Event event : row.events) last = Apply(state, event);
    EXPECT_EQ(last, row.last);
    EXPECT_EQ(state.Phase(), row.phase);
    EXPECT_EQ(state.KbOperate(), row.kbOperate);
    EXPECT_EQ(state.Armed(), row.armed);
    EXPECT_EQ(state.UpHeld(), row.upHeld);
  }
}

}  // namespace
