#include "app/win32/about_dlg.h"

#include <string>
#include <utility>

#include "base/site.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/settings_look.h"

namespace {

constexpr int kWidth = 343;
constexpr int kHeight = 212;
constexpr int kTitleBandHeight = 29;
constexpr int kIconSize = 48;
constexpr COLORREF kOnBand = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0x1C, 0x25, 0x41);
constexpr COLORREF kMuted = RGB(0x5B, 0x64, 0x78);
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

struct Placement {
  int id;
  RECT rect;  // left, top, right, bottom in pixels
};

// The band holds the name and the close button; the body the icon and the texts; the footer
// the thanks.
constexpr Placement kPlacements[] = {
    {IDC_ABOUT_NAME, {12, 8, 240, 22}},
    {IDOK, {318, 4, 338, 24}},
    {IDC_ABOUT_ICON, {24, 58, 24 + kIconSize, 58 + kIconSize}},
    {IDC_ABOUT_VERSION, {92, 50, 320, 64}},
    {IDC_ABOUT_CREDITS, {92, 74, 320, 88}},
    {IDC_ABOUT_LINK, {92, 98, 320, 114}},
    {IDC_ABOUT_THANKS, {12, 185, 320, 199}},
};

}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParent) : CSkinDialog(IDD_ABOUT, pParent) {
  SetDragHeight(kTitleBandHeight);
  Skin().AddImage(IDB_DIALOG, "PNG", 0, 0);
  // The name white on the title band, the thanks in the footer muted, the rest in the body's ink.
  SetStaticsOnSkin(kInk);
  SetStaticColor(IDC_ABOUT_NAME, kOnBand);
  SetStaticColor(IDC_ABOUT_THANKS, kMuted);
}

CAboutDlg::~CAboutDlg() {
  if (m_hIcon != nullptr) DestroyIcon(m_hIcon);
  if (m_hNameFont != nullptr) DeleteObject(m_hNameFont);
}

BOOL CAboutDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  PlaceWindow();
  SetUpControls();
  PlaceControls();
  return TRUE;
}

// The dialog takes the picture's size scaled to its DPI, centred over its owner (or the screen).
void CAboutDlg::PlaceWindow() {
  RECT over{};
  HWND owner = GetParent();
  if (owner == nullptr || !::GetWindowRect(owner, &over)) SystemParametersInfoA(SPI_GETWORKAREA, 0, &over, 0);
  const int width = Scaled(kWidth);
  const int height = Scaled(kHeight);
  SetWindowPos(nullptr, (over.left + over.right - width) / 2, (over.top + over.bottom - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void CAboutDlg::SetUpControls() {
  const std::string home = std::string(kSiteUrl) + kHomePagePath;
  m_linkHome.SubclassDlgItem(IDC_ABOUT_LINK, this);
  m_linkHome.SetWindowText(home);
  m_linkHome.SetURL(home);
  m_linkHome.SetColors(kLinkBlue, kLinkBlue, kLinkBlue);
  m_linkHome.SetUnderline(true, true);
  m_linkHome.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  m_btnClose.SubclassDlgItem(IDOK, this);
}

// The name's font is the dialog's (already made for its DPI) in bold; the fonts and the icon they
// replace go once the controls have the new ones.
void CAboutDlg::PlaceControls() {
  for (const Placement& p : kPlacements) PlaceControl(*this, GetDlgItem(p.id), p.rect);
  m_btnClose.SetImage(IDB_DIALOG_CLOSE, "PNG", 4, TRUE);

  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)), sizeof font, &font);
  font.lfWeight = FW_BOLD;
  GiveOwnedFont(GetDlgItem(IDC_ABOUT_NAME), m_hNameFont, CreateFontIndirectA(&font));

  const int iconSize = Scaled(kIconSize);
  HICON oldIcon =
      std::exchange(m_hIcon, static_cast<HICON>(LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME),
                                                           IMAGE_ICON, iconSize, iconSize, 0)));
  ::SendMessageA(GetDlgItem(IDC_ABOUT_ICON), STM_SETICON, reinterpret_cast<WPARAM>(m_hIcon), 0);
  if (oldIcon != nullptr) DestroyIcon(oldIcon);
}
