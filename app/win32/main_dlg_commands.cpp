// The main window's commands: title buttons, the popup menu, the system menu's About item, the
// site's pages and the game's buttons.
#include "app/site_commands.h"
#include "app/win32/about_dlg.h"
#include "app/win32/game_launch_win32.h"
#include "app/win32/main_dlg.h"
#include "platform/shell.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

// The popup menu behind the title's IDC_MENU button, in order.
struct MenuItem {
  UINT id;
  const char* text;
};
constexpr MenuItem kPopupMenu[] = {{ID_MENU_PATH, "路径设置"},
                                   {ID_MENU_DANCE_SETTINGS, "飞车伴舞设置…"},
                                   {ID_MENU_ROOM_RENAME, "房间改名设置…"},
                                   {ID_MENU_DIAGNOSTICS, "保存诊断信息"},
                                   {ID_MENU_UPDATE, "检查更新"},
                                   {ID_MENU_MICROBLOG, "官方微博"},
                                   {ID_MENU_FORUM, "飞车论坛"},
                                   {ID_MENU_HOME, "访问官网"},
                                   {ID_MENU_ABOUT, "关于"}};

}  // namespace

void CMainDlg::AddAboutToSystemMenu() {
  const std::string about = LoadText(IDS_ABOUTBOX);
  HMENU systemMenu = GetSystemMenu(m_hWnd, FALSE);
  if (about.empty() || systemMenu == nullptr) return;
  AppendMenuA(systemMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(systemMenu, MF_STRING, IDM_ABOUTBOX, about.c_str());
}

void CMainDlg::BindCommands() {
  OnCommand(IDC_MINIMIZE, [this] { ShowWindow(SW_MINIMIZE); });
  OnCommand(IDC_HIDE, [this] { ShowWindow(SW_HIDE); });
  OnCommand(IDC_MENU, [this] { ShowPopupMenu(); });
  for (const SiteCommand& command : kSiteCommands) {
    OnCommand(command.id, [id = command.id] { OpenSitePage(platform::SystemShell(), id); });
  }
  OnCommand(IDC_START_GAME, [this] { StartGame(this, m_strGamePath); });
  OnCommand(IDC_SCREENSHOT, [] { OpenScreenshotFolder(); });
  OnCommand(ID_MENU_PATH, [this] { RunPathDialog(this); });
  OnCommand(ID_MENU_ABOUT, [this] { ShowAboutBox(); });
  OnCommand(ID_TRAY_SHOW_HIDE, [this] { ToggleShown(); });
  OnCommand(ID_TRAY_EXIT, [this] { SendMessage(WM_CLOSE); });
  OnCommand(ID_MENU_DIAGNOSTICS, [this] { SaveDiagnostics(); });
  BindTabs();
}

// The menu's items at the pointer, owned by this window; the choice arrives as its command.
void CMainDlg::ShowPopupMenu() {
  POINT pointer{};
  GetCursorPos(&pointer);
  SetForegroundWindow(m_hWnd);
  HMENU menu = CreatePopupMenu();
  UINT position = 0;
  for (const MenuItem& item : kPopupMenu) InsertMenuA(menu, position++, MF_BYPOSITION | MF_STRING, item.id, item.text);
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, pointer.x, pointer.y, 0, m_hWnd, nullptr);
  // Without a message after it the menu would not close at the next click elsewhere.
  PostMessage(WM_NULL, 0, 0);
  DestroyMenu(menu);
}

void CMainDlg::ShowAboutBox() {
  CAboutDlg about(this);
  about.DoModal();
}

LRESULT CMainDlg::OnSysCommand(WPARAM wParam, LPARAM) {
  if ((wParam & 0xFFF0) == IDM_ABOUTBOX) {
    ShowAboutBox();
    return 0;
  }
  return Default();
}
