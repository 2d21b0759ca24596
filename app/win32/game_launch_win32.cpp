/*
 * Win32 entry points that pass the system shell, the main window's handle and a path-dialog
 * callback to the shared game-launch code, and run the path dialog modally.
 */
#include "app/win32/game_launch_win32.h"

#include "app/game_launch.h"
#include "app/win32/path_dlg.h"
#include "platform/shell.h"

void StartGame(CWnd* mainWindow, std::string& gamePathCopy) {
  // A null main window gives a null owner handle.
  HWND owner = mainWindow != nullptr ? mainWindow->m_hWnd : nullptr;
  StartGame(platform::SystemShell(), reinterpret_cast<std::uintptr_t>(owner), gamePathCopy,
            [mainWindow] { RunPathDialog(mainWindow); });
}

void OpenScreenshotFolder() { OpenScreenshotFolder(platform::SystemShell()); }

void RunPathDialog(CWnd* mainWindow) {
  CPathDlg dialog(mainWindow);
  dialog.DoModal();
}
