// The dance accompaniment and the room rename: their settings dialogs, the dance hotkey, the
// arrow-tap message and the room-rename switch, with the state their workers share.
#include "app/win32/main_dlg.h"

#include <commctrl.h>

#include "app/win32/dance_settings_dlg.h"
#include "app/win32/room_rename_dlg.h"
#include "automation/dance_keys.h"
#include "base/config.h"
#include "base/window_messages.h"
#include "platform/worker.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

// The arrow tables are parsed here, once; the room name is the string table's.
void CMainDlg::CreateAutomationContexts() {
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  m_pDance = std::make_shared<DanceContext>(desktop, platform::SystemTime(), MakeArrowTables(),
                                            [](const char* text) { MessageBoxA(nullptr, text, nullptr, MB_OK); });
  m_pRoomRename = std::make_shared<RoomRenameContext>(desktop, platform::SystemTime(), LoadText(IDS_ROOM_NAME));
}

void CMainDlg::BindAutomation() {
  // The dance's settings: from the title's menu (its button, IDC_DANCE, stays hidden).
  const auto danceSettings = [this] {
    CDanceSettingsDlg dlg(this);
    dlg.DoModal();
  };
  OnCommand(IDC_DANCE, danceSettings);
  OnCommand(ID_MENU_DANCE_SETTINGS, danceSettings);
  OnCommand(ID_MENU_ROOM_RENAME, [this] {
    CRoomRenameDlg dlg(this);
    dlg.DoModal();
  });
  OnMessage(WM_DANCE_HOTKEY, [this](WPARAM, LPARAM) {
    m_danceSettings = ReadDanceSettings();
    ApplyDanceHotkey(m_dance.OnSettingsSaved(m_danceSettings));
    RefreshStatus();
    return LRESULT{0};
  });
  OnMessage(WM_HOTKEY, [this](WPARAM id, LPARAM) {
    if (m_dance.OnHotkey(id)) StartDanceWorker(m_pDance, platform::SystemWorkers());
    return LRESULT{0};
  });
  OnMessage(WM_TAP_ARROW, [](WPARAM key, LPARAM) {
    TapArrowMessage(platform::SystemGameDesktop(), platform::SystemTime(), key);
    return LRESULT{0};
  });
  OnMessage(WM_ROOM_RENAME, [this](WPARAM on, LPARAM) {
    SetRoomRename(m_pRoomRename, platform::SystemWorkers(), on != 0);
    return LRESULT{0};
  });
}

DanceSettings CMainDlg::ReadDanceSettings() {
  return {ReadConfigInt("DanceCfg", "DanceCheck", 0) != 0, ReadConfigInt("DanceCfg", "DanceKeyValue", kDefaultDanceKey),
          ReadConfigInt("DanceCfg", "DanceKeyMode", 0)};
}

void CMainDlg::ApplyDanceHotkey(const DanceHotkey& hotkey) {
  if (!hotkey.apply) return;
  UnregisterHotKey(m_hWnd, kDanceHotkeyId);
  ::SendMessageA(GetDlgItem(IDC_DANCE_HOTKEY), HKM_SETHOTKEY, hotkey.controlValue, 0);
  if (!RegisterHotKey(m_hWnd, kDanceHotkeyId, hotkey.modifiers, hotkey.key)) {
    MessageBoxA(m_hWnd, LoadText(IDS_HOTKEY_FAILED).c_str(), nullptr, MB_OK);
  }
}
