#pragma once
// The tooltip of one control: made on first use, told the control's mouse messages.
#include <windows.h>

#include <string>

// Sets the control's tip text; returns the tooltip window (`tooltip`, or a new one when null).
HWND SetControlTooltip(HWND tooltip, HWND control, const std::string& text);

// Passes a mouse message of the control to its tooltip; nothing when there is none.
void RelayControlTooltip(HWND tooltip, HWND control, UINT message, WPARAM wParam, LPARAM lParam);
