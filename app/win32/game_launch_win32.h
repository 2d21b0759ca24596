#pragma once
// The main window's ways to the game: the start-game button, the screenshot button and the
// path-setting menu command.
#include <string>

#include "ui/framework/wnd.h"

// Starts the stored launcher, asking for it with the path dialog when it is missing;
// gamePathCopy is the main window's copy of GamePath.
void StartGame(CWnd* mainWindow, std::string& gamePathCopy);
// Opens the game's screenshot folder in the file browser.
void OpenScreenshotFolder();
// Runs the game path dialog modally over the main window.
void RunPathDialog(CWnd* mainWindow);
