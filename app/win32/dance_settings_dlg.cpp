/*
 * Runs the dance settings dialog. The constructor adds the skin and the static texts. OnInitDialog
 * sizes the dialog, sets up and places the controls, loads the values from Config.ini and then
 * wires the check box, save and close commands. The hotkey control is stripped of its own borders,
 * and DrawHotkeyField paints a rounded field on the background after each WM_ERASEBKGND.
 * EnableHotkey ties the control's enabled state to the check box and repaints both. OnSave writes
 * the switch and the hotkey's two bytes, then posts WM_DANCE_HOTKEY to the main window.
 */
#include "app/win32/dance_settings_dlg.h"

#include <commctrl.h>

#include <string>

#include "automation/dance_state.h"
#include "base/config.h"
#include "base/window_messages.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/settings_look.h"
#include "ui/skin/window_dpi.h"

namespace {

constexpr int kWidth = 360;
constexpr int kHeight = 190;
constexpr int kHotkeyRowTop = 80;
// The field reaches 6 design pixels past the control on the left and right and 3 above and below:
// 104..264 around 110..258, and 76..100 around 79..97.
constexpr RECT kHotkeyFrame{104, kHotkeyRowTop - 4, 264, kHotkeyRowTop + 20};
constexpr RECT kHotkey{110, kHotkeyRowTop - 1, 258, kHotkeyRowTop + 17};
constexpr int kExplanationTop = 114;

constexpr Gdiplus::ARGB kFrameBorder = 0xFFB9C8E4;
constexpr int kFrameCorner = 4;

std::string Decimal(unsigned value) { return std::to_string(static_cast<int>(value)); }

Gdiplus::Color SystemColor(int index) {
  const COLORREF color = GetSysColor(index);
  return Gdiplus::Color(GetRValue(color), GetGValue(color), GetBValue(color));
}

// The rounded field around the hotkey control at dpi, filled as the control fills itself: the
// window colour while enabled, the face colour while disabled; the control's own rectangle is left to it.
void DrawHotkeyField(HDC hdc, bool enabled, int dpi) {
  const RECT hotkey = ScaledDesignRect(kHotkey, dpi);
  const RECT frame = ScaledDesignRect(kHotkeyFrame, dpi);
  // SaveDC and RestoreDC undo the excluded rectangle, so later painting on this DC is not clipped.
  const int saved = SaveDC(hdc);
  ExcludeClipRect(hdc, hotkey.left, hotkey.top, hotkey.right, hotkey.bottom);
  Gdiplus::Graphics graphics(hdc);
  // One pixel less than the frame keeps the pen's right and bottom edges inside the frame
  // rectangle.
  const int width = frame.right - frame.left - 1;
  const int height = frame.bottom - frame.top - 1;
  // d is each corner arc's diameter. The arcs at 180, 270, 0 and 90 degrees trace the corners
  // clockwise from the top-left, and CloseFigure joins them with the straight sides.
  const int d = ScaleEdge(kFrameCorner, dpi);
  Gdiplus::GraphicsPath path;
  path.AddArc(frame.left, frame.top, d, d, 180, 90);
  path.AddArc(frame.left + width - d, frame.top, d, d, 270, 90);
  path.AddArc(frame.left + width - d, frame.top + height - d, d, d, 0, 90);
  path.AddArc(frame.left, frame.top + height - d, d, d, 90, 90);
  path.CloseFigure();
  graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  Gdiplus::SolidBrush fill{SystemColor(enabled ? COLOR_WINDOW : COLOR_BTNFACE)};
  graphics.FillPath(&fill, &path);
  Gdiplus::Pen border{Gdiplus::Color(kFrameBorder)};
  graphics.DrawPath(&border, &path);
  RestoreDC(hdc, saved);
}

}  // namespace

CDanceSettingsDlg::CDanceSettingsDlg(CWnd* pParentWnd) : CSkinDialog(IDD_DANCE_SETTINGS, pParentWnd) {
  SetUpSettingsSkin(*this, IDS_DANCE_CAPTION);
  AddSettingsText(*this, IDS_DANCE_HOTKEY, kSettingsIndent, kHotkeyRowTop, 60, false);
  AddSettingsText(*this, IDS_DANCE_EXPLANATION, kSettingsIndent, kExplanationTop, kWidth - kSettingsIndent - 16, true);
}

BOOL CDanceSettingsDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  PlaceSettingsDialog(*this, kWidth, kHeight);
  SetUpControls();
  PlaceControls();
  // LoadSettings must follow SetUpControls: it sets the check on m_chkDance and ends with
  // EnableHotkey, which reads that check.
  LoadSettings();
  OnCommand(IDC_DANCE_CHECK, [this] { EnableHotkey(); });
  OnCommand(IDC_DANCE_SAVE, [this] { OnSave(); });
  OnCommand(IDC_SETTINGS_CLOSE, [this] { EndDialog(IDCANCEL); });
  return TRUE;
}

void CDanceSettingsDlg::SetUpControls() {
  SetUpSettingsCheckBox(m_chkDance, IDC_DANCE_CHECK, *this);
  SetUpCaptionButton(m_btnSave, IDC_DANCE_SAVE, *this);
  SetUpSettingsClose(m_btnClose, IDC_SETTINGS_CLOSE, *this);
  // Without its own sunken edge: the rounded frame on the skin is its border.
  HWND hotkey = GetDlgItem(IDC_DANCE_HOTKEY);
  SetWindowLongPtrA(hotkey, GWL_EXSTYLE, GetWindowLongPtrA(hotkey, GWL_EXSTYLE) & ~WS_EX_CLIENTEDGE);
  SetWindowLongPtrA(hotkey, GWL_STYLE, GetWindowLongPtrA(hotkey, GWL_STYLE) & ~WS_BORDER);
}

// The hotkey control's frame changed with its styles: placing it lets it know.
void CDanceSettingsDlg::PlaceControls() {
  PlaceSettingsCheckBox(m_chkDance, *this);
  PlaceSettingsButton(m_btnSave, *this, kWidth, kHeight);
  PlaceSettingsClose(m_btnClose, *this, kWidth);
  const RECT place = ScaledRect(kHotkey);
  ::SetWindowPos(GetDlgItem(IDC_DANCE_HOTKEY), nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The switch into the check box, the hotkey into its control: key in the low byte, modifier
// flags in the high byte.
void CDanceSettingsDlg::LoadSettings() {
  // Any non-zero stored value counts as switched on.
  m_chkDance.SetCheck(ReadConfigInt(g_szDanceCfg, g_szDanceCheck, 0) != 0 ? BST_CHECKED : BST_UNCHECKED);
  const unsigned key = ReadConfigInt(g_szDanceCfg, g_szDanceKeyValue, kDefaultDanceKey);
  const unsigned modifiers = ReadConfigInt(g_szDanceCfg, g_szDanceKeyMode, 0);
  ::SendMessageA(GetDlgItem(IDC_DANCE_HOTKEY), HKM_SETHOTKEY, MAKEWORD(key & 0xFF, modifiers & 0xFF), 0);
  EnableHotkey();
}

// The control and its field repainted at once: the control does not redraw itself when enabled
// or disabled.
void CDanceSettingsDlg::EnableHotkey() {
  HWND hotkey = GetDlgItem(IDC_DANCE_HOTKEY);
  ::EnableWindow(hotkey, m_chkDance.GetCheck() == BST_CHECKED);
  // Erasing this area sends WM_ERASEBKGND, whose handler redraws the field in the fill for the new
  // state.
  const RECT frame = ScaledDesignRect(kHotkeyFrame, Dpi());
  ::InvalidateRect(m_hWnd, &frame, TRUE);
  ::InvalidateRect(hotkey, nullptr, TRUE);
}

LRESULT CDanceSettingsDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The base handler paints the skin first; the field is drawn after it, so it is not painted
  // over.
  const LRESULT result = CSkinDialog::WindowProc(message, wParam, lParam);
  if (message == WM_ERASEBKGND) {
    DrawHotkeyField(reinterpret_cast<HDC>(wParam), ::IsWindowEnabled(GetDlgItem(IDC_DANCE_HOTKEY)) != FALSE, Dpi());
  }
  return result;
}

void CDanceSettingsDlg::OnSave() {
  WriteConfigText(g_szDanceCfg, g_szDanceCheck, m_chkDance.GetCheck() == BST_CHECKED ? "1" : "0");
  HWND hotkey = GetDlgItem(IDC_DANCE_HOTKEY);
  const auto value = static_cast<WORD>(::SendMessageA(hotkey, HKM_GETHOTKEY, 0, 0));
  ::SendMessageA(hotkey, HKM_SETHOTKEY, value, 0);
  // Both bytes are stored as decimal text: 0x0241 is saved as "65" for the key and "2" for the
  // modifiers.
  WriteConfigText(g_szDanceCfg, g_szDanceKeyValue, Decimal(LOBYTE(value)));
  WriteConfigText(g_szDanceCfg, g_szDanceKeyMode, Decimal(HIBYTE(value)));
  CWinApp* app = AfxGetApp();
  // Without a main window the settings are still saved, but no new registration of the hotkey is
  // asked for.
  if (app != nullptr && app->m_pMainWnd != nullptr) app->m_pMainWnd->PostMessage(WM_DANCE_HOTKEY);
}
