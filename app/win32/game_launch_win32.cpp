#include "app/win32/game_launch_win32.h"

#include "app/game_launch.h"
#include "app/win32/path_dlg.h"
#include "platform/shell.h"

void StartGame(CWnd* mainWindow, std::string& gamePathCopy) {
  StartGame(platform::SystemShell(), reinterpret_cast<std::uintptr_t>(mainWindow != nullptr ? mainWindow->m_hWnd : nullptr), gamePathCopy,
            [mainWindow] { RunPathDialog(mainWindow); });
}

void OpenScreenshotFolder() { OpenScreenshotFolder(platform::SystemShell()); }

void RunPathDialog(CWnd* mainWindow) {
  CPathDlg dialog(mainWindow);
  dialog.DoModal();
}
