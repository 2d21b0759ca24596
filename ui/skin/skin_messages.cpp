/*
 * Message numbers come from RegisterWindowMessageA during static initialisation; registering the
 * same name again yields the same number.
 */
#include "ui/skin/skin_messages.h"

const UINT WM_CANCEL_CHECKED_RADIO = RegisterWindowMessageA("CancelCheckedRadio");
const UINT WM_SKIN_FLASH_BUTTON = RegisterWindowMessageA("*_RegisterWindowMessageSkinFlashButton_*");
const UINT WM_SEND_TO_PARENT_FROM_SKIN_FLASH_BUTTON =
    RegisterWindowMessageA("*_RegisterWindowMessageSendToParentWndFromSkinFlashButton_*");
