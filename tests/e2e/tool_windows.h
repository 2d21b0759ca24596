#pragma once
// Finding and working the windows of another process from a test: its dialogs and message
// boxes, their texts and buttons.
#include <windows.h>

#include <functional>
#include <string>

// Waits until the condition holds; false after the time-out.
bool WaitUntil(DWORD milliseconds, const std::function<bool()>& condition);

// A visible dialog window (class "#32770") of the process that the test accepts, or null.
HWND FindProcessDialog(DWORD processId, const std::function<bool(HWND)>& accept);

// The window's text, read through WM_GETTEXT (which crosses process boundaries).
std::string WindowText(HWND window);
// The text of a message box: its longest static text.
std::string MessageBoxText(HWND box);

// Presses a button of a dialog the way a click does (BM_CLICK, posted).
void ClickButton(HWND dialog, int id);
// A key-down of the virtual key to the window, as the keyboard would post it.
void PostKeyDown(HWND window, UINT vk);

// Closes (WM_CLOSE, posted) every visible top-level window whose title holds `part`, once one
// shows within the time-out; false when none did. For the folder windows the shell opens.
bool CloseWindowsTitled(const std::string& part, DWORD milliseconds);

// The middle of the window on the screen.
POINT WindowCentre(HWND window);
// A visible top-level window of the class that the process shows, or null.
HWND ShownWindowOfClass(DWORD processId, const char* className);
// The popup menu the process shows, or null.
HWND ShownMenu(DWORD processId);
// The middle of a menu's item on the screen, its items being of one height.
POINT MenuItemPoint(HWND menu, int index, int count);
