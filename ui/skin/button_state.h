#pragma once
// Which picture an image button shows in which state.

enum ButtonState : int {
  kStateNormal = 0,
  kStateHover = 1,
  kStatePressed = 2,  // pressed, or checked
  kStateDisabled = 3,
  kStateFocus = 4,
};

struct ButtonFlags {
  bool disabled = false;
  bool pressed = false;
  bool checked = false;
  bool hover = false;
  bool focused = false;
};

ButtonState StateOf(ButtonFlags flags);

// Pictures of a strip of `frameCount` that show states: the extra frame at the end does not count.
int StateFrameCount(int frameCount, bool extraFrame);

// Frame of a strip of at least two state pictures; a state without a frame of its own shows frame 0.
int StripFrame(ButtonState state, int stateFrames);

// How a button with a single state picture shows a state.
enum class SingleFrameLook { kPlain, kBrightened, kShifted, kGrey };
SingleFrameLook SingleFrameLookOf(ButtonState state);

// Which of the four caption lists (normal, hover, pressed, disabled) a state draws.
int CaptionListOf(ButtonState state);
