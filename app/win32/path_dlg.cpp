/*
 * Runs the game path dialog. The constructor builds the skin, and OnInitDialog fills the edit
 * field with the stored path, sets up and places the controls at the dialog's DPI, and binds
 * Browse and Save. Browse passes a file-open chooser to BrowseGamePath. Save closes with IDOK only
 * when SaveGamePath accepts the typed text.
 */
#include "app/win32/path_dlg.h"

#include <commdlg.h>

#include <optional>
#include <string>

#include "app/game_launch.h"
#include "platform/shell.h"
#include "res/resource.h"
#include "ui/skin/settings_look.h"

namespace {

constexpr int kWidth = 410;
constexpr int kHeight = 190;
constexpr int kTitleBand = 30;
constexpr int kUnnumbered = -1;  // the label, the one control without a number
constexpr SkinMargins kBackgroundMargins{kTitleBand, 41, 2, 2};

// Places in pixels: a 20-pixel margin on the left and right, the buttons in one column.
constexpr RECT kTitle{10, 8, 200, 22};
// This is measured from the right edge: 410 − 25 = 385 unscaled pixels, which Scaled converts when
// the button is placed.
constexpr POINT kClose{kWidth - 25, 5};
constexpr RECT kHeading{20, 46, 320, 62};
constexpr RECT kLabel{20, 95, 64, 109};
constexpr RECT kEditFrame{64, 88, 300, 114};
constexpr RECT kEdit{69, 95, 296, 109};
constexpr POINT kBrowse{310, 88};
constexpr POINT kSave{310, 157};

constexpr COLORREF kHeadingColor = RGB(38, 50, 92);
constexpr COLORREF kTextColor = RGB(0x1C, 0x25, 0x41);
constexpr Gdiplus::ARGB kEditBorder = 0xFFB9C8E4;
constexpr Gdiplus::ARGB kEditFill = 0xFFFFFFFF;

// The file-open dialog of Browse: the launcher's name proposed, executables listed.
std::optional<std::string> ChooseLauncher(HWND owner, const std::string& firstFolder) {
  // The buffer starts with the launcher's file name so the dialog proposes it. lstrcpynA cuts the
  // name to MAX_PATH characters, counting the terminator.
  char file[MAX_PATH] = {};
  lstrcpynA(file, kLauncherFileName, MAX_PATH);
  const std::string filter = FileDialogFilter(kLauncherFilter);
  OPENFILENAMEA dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = file;
  dialog.nMaxFile = MAX_PATH;
  // With an empty folder, the system chooses the dialog's first directory.
  dialog.lpstrInitialDir = firstFolder.empty() ? nullptr : firstFolder.c_str();
  dialog.lpstrDefExt = kLauncherExtension;
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  // A cancel or a dialog failure gives nullopt, and OnBrowse then leaves the field as it was.
  if (!GetOpenFileNameA(&dialog)) return std::nullopt;
  return std::string(file);
}

}  // namespace

CPathDlg::CPathDlg(CWnd* pParentWnd) : CSkinDialog(IDD_PATH, pParentWnd) { SetUpSkin(); }

// GiveOwnedFont in PlaceControls fills the font handle, and the dialog releases it here.
CPathDlg::~CPathDlg() {
  if (m_hHeadingFont != nullptr) DeleteObject(m_hHeadingFont);
}

// The dialog picture (blue title band, white body, light footer) and the frame of the edit field.
void CPathDlg::SetUpSkin() {
  SetBackColor(RGB(255, 255, 255));
  SetDragHeight(kTitleBand);
  SetSwallowKeys(true, true, true);
  // Every static text on the skin: the title white, the heading in its own blue.
  SetStaticsOnSkin(kTextColor);
  // These two colours come after SetStaticsOnSkin so that the title and the heading keep their own
  // colours.
  SetStaticColor(IDC_PATH_TITLE, RGB(255, 255, 255));
  SetStaticColor(IDC_PATH_HEADING, kHeadingColor);
  Skin().AddFrameImage(IDB_DIALOG, "PNG", kBackgroundMargins, RECT{-1, -1, -1, -1}, true);
  Skin().AddRoundRect(kEditBorder, kEditFill, 4, kEditFrame);
}

BOOL CPathDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetDlgItemTextA(m_hWnd, IDC_PATH_EDIT, ReadGamePath().c_str());
  SetUpControls();
  PlaceControls();
  // Only the size is set, and it is scaled for the DPI. SWP_NOMOVE keeps the dialog's position.
  SetWindowPos(nullptr, 0, 0, Scaled(kWidth), Scaled(kHeight), SWP_NOMOVE | SWP_NOZORDER);
  OnCommand(IDC_PATH_BROWSE, [this] { OnBrowse(); });
  OnCommand(IDC_PATH_SAVE, [this] { OnSave(); });
  FocusPathEnd();
  // FALSE keeps the focus that FocusPathEnd gave the edit field, instead of moving it to the first
  // control.
  return FALSE;
}

// The caret behind the stored path, which stays unselected so a stray key cannot replace it.
void CPathDlg::FocusPathEnd() {
  HWND edit = GetDlgItem(IDC_PATH_EDIT);
  ::SetFocus(edit);
  // The selection runs from end to end, so nothing is selected and the caret sits after the last
  // character. For example, a 20-character path gives (20, 20).
  const auto end = static_cast<WPARAM>(GetWindowTextLengthA(edit));
  ::SendMessageA(edit, EM_SETSEL, end, static_cast<LPARAM>(end));
}

void CPathDlg::SetUpControls() {
  SetUpCaptionButton(m_btnBrowse, IDC_PATH_BROWSE, *this);
  SetUpCaptionButton(m_btnSave, IDC_PATH_SAVE, *this);
  m_btnClose.SubclassDlgItem(IDCANCEL, this);
}

void CPathDlg::PlaceControls() {
  PlaceControl(*this, GetDlgItem(IDC_PATH_TITLE), kTitle);
  PlaceControl(*this, GetDlgItem(IDC_PATH_HEADING), kHeading);
  PlaceControl(*this, GetDlgItem(IDC_PATH_EDIT), kEdit);
  // The label has no id of its own, so the code walks the children and places every child whose id
  // is kUnnumbered.
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (::GetDlgCtrlID(child) == kUnnumbered) PlaceControl(*this, child, kLabel);
  }
  GiveOwnedFont(GetDlgItem(IDC_PATH_HEADING), m_hHeadingFont, CreateHeadingFont(*this));
  PlaceCaptionButton(m_btnBrowse, *this, kBrowse);
  PlaceCaptionButton(m_btnSave, *this, kSave);
  m_btnClose.SetImage(IDB_DIALOG_CLOSE, "PNG", 4, TRUE);
  // Only the position is scaled here. SWP_NOSIZE keeps the size the button already has.
  m_btnClose.SetWindowPos(nullptr, Scaled(kClose.x), Scaled(kClose.y), 0, 0,
                          SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPathDlg::OnBrowse() {
  const auto chosen = BrowseGamePath(platform::SystemShell(), Handle(), [this](const std::string& firstFolder) {
    return ChooseLauncher(m_hWnd, firstFolder);
  });
  if (chosen) SetDlgItemTextA(m_hWnd, IDC_PATH_EDIT, chosen->c_str());
}

void CPathDlg::OnSave() {
  char typed[MAX_PATH] = {};
  GetDlgItemTextA(m_hWnd, IDC_PATH_EDIT, typed, sizeof typed);
  // The text is read into a MAX_PATH buffer. If SaveGamePath refuses it, the dialog stays open so
  // the user can correct the path.
  if (SaveGamePath(platform::SystemShell(), Handle(), typed)) EndDialog(IDOK);
}
