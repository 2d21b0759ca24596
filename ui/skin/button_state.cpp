/*
 * Chooses a button's state from its flags and maps that state to a frame of the strip, to a
 * single-picture effect and to a caption list.
 */
#include "ui/skin/button_state.h"

ButtonState StateOf(ButtonFlags flags) {
  // Priority runs disabled, then pressed or checked, then hover, then focus, so a disabled button
  // that is under the mouse still shows as disabled.
  if (flags.disabled) return kStateDisabled;
  if (flags.pressed || flags.checked) return kStatePressed;
  if (flags.hover) return kStateHover;
  if (flags.focused) return kStateFocus;
  return kStateNormal;
}

int StateFrameCount(int frameCount, bool extraFrame) { return extraFrame ? frameCount - 1 : frameCount; }

// With 3 state frames, kStateDisabled (3) has no frame of its own and shows frame 0.
int StripFrame(ButtonState state, int stateFrames) { return state < stateFrames ? state : 0; }

SingleFrameLook SingleFrameLookOf(ButtonState state) {
  switch (state) {
    case kStateHover:
      return SingleFrameLook::kBrightened;
    case kStatePressed:
      return SingleFrameLook::kShifted;
    case kStateDisabled:
      return SingleFrameLook::kGrey;
    default:
      return SingleFrameLook::kPlain;
  }
}

// There are only four caption lists, so focus draws the normal one.
int CaptionListOf(ButtonState state) { return state == kStateFocus ? kStateNormal : state; }
