#pragma once
// The X display under Wine, for input that must come from the user: keys from the X server
// reach the low-level hook without the injected flag.
#include <windows.h>

#include <string>

// Runs a command of the Linux host through its shell and waits for it; its exit status, or -1.
// Wine starts host programs without a process handle, so the shell reports through a file.
int RunHostCommand(const std::string& command);

// Makes the window the foreground window and gives its X window the X server's focus, so that
// keys typed by the user reach it. True once it is the foreground window.
bool BringToFront(HWND window);

// Keys typed by the user (X key names such as "Up Down") to the focused window, in order.
bool TypeAsUser(const std::string& keyNames);

// The pointer's buttons as X numbers them.
enum class MouseButton { kLeft = 1, kRight = 3 };

// The user moves the pointer to the screen point and clicks the button there, twice for a double click.
bool ClickAsUser(POINT screenPoint, MouseButton button, int clicks = 1);

// The user clicks the item of the menu the process shows, once it has come up; true once the menu
// has closed.
bool ClickMenuItemAsUser(DWORD processId, int index, int count);
