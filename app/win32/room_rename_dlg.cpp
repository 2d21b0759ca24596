/*
 * Shows the room rename switch in the shared settings look. The check box starts from the value
 * stored in Config.ini, and confirming writes "1" or "0", posts the choice to the main window and
 * closes. Closing the dialog changes nothing.
 */
#include "app/win32/room_rename_dlg.h"

#include "base/config.h"
#include "base/window_messages.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/settings_look.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 150;
constexpr int kExplanationTop = 76;

}  // namespace

CRoomRenameDlg::CRoomRenameDlg(CWnd* pParentWnd) : CSkinDialog(IDD_ROOM_RENAME, pParentWnd) {
  SetUpSettingsSkin(*this, IDS_RENAME_CAPTION);
  AddSettingsText(*this, IDS_RENAME_EXPLANATION, kSettingsIndent, kExplanationTop, kWidth - kSettingsIndent - 16, true);
}

BOOL CRoomRenameDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  PlaceSettingsDialog(*this, kWidth, kHeight);
  SetUpSettingsCheckBox(m_chkRename, IDC_ROOM_RENAME_CHECK, *this);
  SetUpCaptionButton(m_btnOk, IDC_ROOM_RENAME_OK, *this);
  SetUpSettingsClose(m_btnClose, IDC_SETTINGS_CLOSE, *this);
  PlaceControls();
  // The default of 1 means that a missing entry counts as on, and any nonzero value checks the
  // box.
  m_chkRename.SetCheck(ReadConfigInt(g_szRoomNameCfg, g_szRoomNameCheck, 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
  OnCommand(IDC_ROOM_RENAME_OK, [this] { OnConfirm(); });
  OnCommand(IDC_SETTINGS_CLOSE, [this] { EndDialog(IDCANCEL); });
  return TRUE;
}

void CRoomRenameDlg::PlaceControls() {
  PlaceSettingsCheckBox(m_chkRename, *this);
  PlaceSettingsButton(m_btnOk, *this, kWidth, kHeight);
  PlaceSettingsClose(m_btnClose, *this, kWidth);
}

void CRoomRenameDlg::OnConfirm() {
  const bool on = m_chkRename.GetCheck() == BST_CHECKED;
  WriteConfigText(g_szRoomNameCfg, g_szRoomNameCheck, on ? "1" : "0");
  CWinApp* app = AfxGetApp();
  // wParam carries 1 for on and 0 for off. Without an application or main window, only the stored
  // value changes.
  if (app != nullptr && app->m_pMainWnd != nullptr) app->m_pMainWnd->PostMessage(WM_ROOM_RENAME, on ? 1 : 0);
  EndDialog(IDOK);
}
