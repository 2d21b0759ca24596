#pragma once
// Window messages of the image buttons, registered by name once per process before start-up.
#include <windows.h>

// "Uncheck yourself": posted to the other radio buttons of a group when one becomes checked.
extern const UINT WM_CANCEL_CHECKED_RADIO;
// Draw yourself into the device context in wParam, in the state in lParam.
extern const UINT WM_SKIN_FLASH_BUTTON;
// From a flash button to its parent.
extern const UINT WM_SEND_TO_PARENT_FROM_SKIN_FLASH_BUTTON;
