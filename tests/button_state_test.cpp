// Image button states and the pictures they show.
#include "ui/skin/button_state.h"

#include <gtest/gtest.h>

namespace {

// The order is disabled, then pressed (with checked counted as pressed), then hover, then focus.
// Focus shows only when no other flag is set.
TEST(ButtonState, DisabledBeforePressedBeforeHoverBeforeFocus) {
  struct Case {
    ButtonFlags flags;
    ButtonState state;
  };
  const Case cases[] = {
      {{}, kStateNormal},
      {{.focused = true}, kStateFocus},
      {{.hover = true, .focused = true}, kStateHover},
      {{.pressed = true, .hover = true}, kStatePressed},
      {{.checked = true}, kStatePressed},
      {{.checked = true, .hover = true}, kStatePressed},
      {{.disabled = true, .checked = true, .hover = true}, kStateDisabled},
      {{.disabled = true}, kStateDisabled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    EXPECT_EQ(StateOf(c.flags), c.state);
  }
}

TEST(ButtonState, StripFrames) {
  struct Case {
    int frames;
    bool extra;
    ButtonState state;
    int frame;
  };
  // With 4 frames, the order is normal, hover, pressed, disabled, and focus uses frame 0. A state
  // beyond the strip's frames falls back to 0, as with disabled on 3 frames or pressed on 2. The
  // extra flag shifts the count: 5+extra has disabled at 3, and 5 frames without it gives focus
  // frame 4.
  const Case cases[] = {
      {4, false, kStateNormal, 0},   {4, false, kStateHover, 1},   {4, false, kStatePressed, 2},
      {4, false, kStateDisabled, 3}, {4, false, kStateFocus, 0},   {3, false, kStateDisabled, 0},
      {3, false, kStatePressed, 2},  {2, false, kStatePressed, 0}, {5, true, kStateDisabled, 3},
      {4, true, kStateDisabled, 0},  {5, false, kStateFocus, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frames << (c.extra ? "+extra" : "") << " state " << c.state);
    EXPECT_EQ(StripFrame(c.state, StateFrameCount(c.frames, c.extra)), c.frame);
  }
}

TEST(ButtonState, SingleFrameLooksAndCaptionLists) {
  EXPECT_EQ(SingleFrameLookOf(kStateNormal), SingleFrameLook::kPlain);
  EXPECT_EQ(SingleFrameLookOf(kStateHover), SingleFrameLook::kBrightened);
  EXPECT_EQ(SingleFrameLookOf(kStatePressed), SingleFrameLook::kShifted);
  EXPECT_EQ(SingleFrameLookOf(kStateDisabled), SingleFrameLook::kGrey);
  EXPECT_EQ(SingleFrameLookOf(kStateFocus), SingleFrameLook::kPlain);
  // The caption list index matches no strip frame for focus: focus uses 0, alongside disabled 3
  // and hover 1.
  EXPECT_EQ(CaptionListOf(kStateFocus), 0);
  EXPECT_EQ(CaptionListOf(kStateDisabled), 3);
  EXPECT_EQ(CaptionListOf(kStateHover), 1);
}

}  // namespace
