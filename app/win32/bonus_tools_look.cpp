// The bonus panel's look: a card per row with a badge of its bonus, the texts, buttons, progress
// bars and percentages at their places, the fonts of the row title and of "关闭加成", the account
// drawn under the café row, what went wrong drawn under the café button, and the started-bonus
// tooltip.
#include "app/win32/bonus_tools_dlg.h"

#include <commctrl.h>

#include <cstdint>
#include <string>

#include "res/resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/settings_look.h"

namespace {

constexpr std::uint32_t kInk = 0xFF1C2541;
constexpr std::uint32_t kMuted = 0xFF5B6478;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kWarning = 0xFFC0392B;
constexpr Gdiplus::ARGB kCardBorder = 0xFFD5DCE6;
constexpr Gdiplus::ARGB kCardFill = 0xFFF5F8FD;
constexpr COLORREF kInkColor = RGB(0x1C, 0x25, 0x41);
constexpr COLORREF kMutedColor = RGB(0x5B, 0x64, 0x78);
constexpr COLORREF kAccentColor = RGB(0x1A, 0x4F, 0xC0);
constexpr COLORREF kStopColor = RGB(12, 54, 76);
constexpr COLORREF kTrackColor = RGB(0xDD, 0xE4, 0xF0);

// One row: its card, its badge (colour and text) on the card's left.
struct Row {
  RECT card;
  Gdiplus::ARGB badgeColor;
  const char* badge;
};
constexpr int kBadgeSize = 48;
constexpr int kBadgeLeft = 24;
constexpr Row kRows[] = {
    {{10, 10, 514, 90}, 0xFF1A4FC0, "20%"},
    {{10, 102, 514, 194}, 0xFF0E8A6A, "15%"},
    {{10, 206, 514, 286}, 0xFF7A3FD0, "紫钻"},
};

// Controls at their places in the design's pixels; a width of 0 keeps the control's size (the image buttons
// take the size of their picture).
struct Place {
  UINT id;
  int x, y, width, height;
};
constexpr int kTextLeft = 86;
constexpr int kButtonLeft = 420;
constexpr Place kPlaces[] = {
    {IDC_BONUS_PCMGR_TITLE, kTextLeft, 28, 200, 14},
    {IDC_BONUS_PCMGR_TEXT, kTextLeft, 50, 300, 14},
    {IDC_PCMGR_PROGRESS, kTextLeft, 72, 220, 8},
    {IDC_PCMGR_PERCENT, 314, 69, 40, 14},
    {IDC_PCMGR_DOWNLOAD, kButtonLeft, 37, 0, 0},
    {IDC_PCMGR_INSTALL, kButtonLeft, 37, 0, 0},
    {IDC_PCMGR_HOME, kButtonLeft - 90, 37, 0, 0},
    {IDC_BONUS_CAFE_TEXT, kTextLeft, 118, 300, 14},
    {IDC_CAFE_PROGRESS, kTextLeft, 144, 220, 8},
    {IDC_CAFE_PERCENT, 314, 141, 40, 14},
    {IDC_CAFE_BUTTON, kButtonLeft, 124, 0, 0},
    {IDC_CAFE_STOP, 434, 155, 54, 18},
    {IDC_BONUS_MEMBERSHIP_TEXT, kTextLeft, 239, 300, 14},
    {IDC_MEMBERSHIP_DETAILS, kButtonLeft, 233, 0, 0},
};

// Where the account is drawn: "可使用：" and the account line under it.
constexpr SkinTextRect kAvailableText{kTextLeft, 140, 300, 16};
constexpr SkinTextRect kAccountText{kTextLeft, 162, 320, 16};
// Where a failure is told: centred under the café button, where "关闭加成" shows once it started.
constexpr SkinTextRect kCafeNoticeText{kButtonLeft - 20, 156, 120, 16};

SkinTextItem Text(const std::string& text, std::uint32_t color, const SkinTextRect& layout) {
  SkinTextItem item;
  item.text = text;
  item.color = color;
  item.lineAlign = kAlignCenter;
  item.layout = layout;
  return item;
}

SkinTextItem BadgeText(const char* text, const RECT& badge) {
  SkinTextItem item =
      Text(text, kWhite,
           {static_cast<float>(badge.left), static_cast<float>(badge.top), static_cast<float>(badge.right - badge.left),
            static_cast<float>(badge.bottom - badge.top)});
  item.fontSize = 11.0f;
  item.style = kFontBold;
  item.align = kAlignCenter;
  return item;
}

HFONT SongFont(int height, int weight, BOOL underline) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, underline, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
}

}  // namespace

// White, a card and a badge for each row; statics drawn transparent on the skin.
void CBonusToolsDlg::SetUpSkin() {
  SetBackColor(RGB(255, 255, 255));
  SetSwallowKeys(true, true, true);
  SetStaticsOnSkin(kInkColor);
  for (UINT id : {IDC_BONUS_PCMGR_TEXT, IDC_BONUS_CAFE_TEXT, IDC_BONUS_MEMBERSHIP_TEXT}) {
    SetStaticColor(static_cast<int>(id), kMutedColor);
  }
  SetStaticColor(IDC_CAFE_PERCENT, kAccentColor);
  SetStaticColor(IDC_PCMGR_PERCENT, kAccentColor);
  SetStaticColor(IDC_CAFE_STOP, kStopColor);
  for (const Row& row : kRows) {
    Skin().AddRoundRect(kCardBorder, kCardFill, 8, row.card);
    const int top = (row.card.top + row.card.bottom - kBadgeSize) / 2;
    const RECT badge{kBadgeLeft, top, kBadgeLeft + kBadgeSize, top + kBadgeSize};
    Skin().AddRoundRect(row.badgeColor, row.badgeColor, 10, badge);
    Skin().AddText(BadgeText(row.badge, badge));
  }
}

void CBonusToolsDlg::SetUpControls() {
  SetUpButton(m_btnCafe, IDC_CAFE_BUTTON, LoadText(IDS_CAFE_DOWNLOAD));
  SetUpButton(m_btnPcManagerHome, IDC_PCMGR_HOME, LoadText(IDS_PCMGR_DOWNLOAD));
  SetUpButton(m_btnPcManagerInstall, IDC_PCMGR_INSTALL, LoadText(IDS_PCMGR_INSTALL));
  SetUpButton(m_btnPcManagerDownload, IDC_PCMGR_DOWNLOAD, LoadText(IDS_PCMGR_DOWNLOAD));
  SetUpButton(m_btnMembership, IDC_MEMBERSHIP_DETAILS, LoadText(IDS_MEMBERSHIP));
  SetUpProgressBar(IDC_CAFE_PROGRESS);
  SetUpProgressBar(IDC_PCMGR_PROGRESS);
  PlaceControls();
}

// Every control at its place and the panel's own fonts, for the panel's DPI.
void CBonusToolsDlg::PlaceControls() {
  for (const Place& p : kPlaces) {
    const UINT size = p.width == 0 ? SWP_NOSIZE : 0;
    const RECT place = ScaledRect(p.x, p.y, p.width, p.height);
    ::SetWindowPos(GetDlgItem(static_cast<int>(p.id)), nullptr, place.left, place.top, place.right - place.left,
                   place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE | size);
  }
  GiveOwnedFont(GetDlgItem(IDC_BONUS_PCMGR_TITLE), m_hTitleFont, SongFont(-Scaled(12), FW_BOLD, FALSE));
  GiveOwnedFont(GetDlgItem(IDC_CAFE_STOP), m_hStopFont, SongFont(-Scaled(13), FW_NORMAL, TRUE));
}

// The buttons' pictures for the new DPI, then every place and font.
void CBonusToolsDlg::OnDpiChanged() {
  for (CSkinButtonEx* button :
       {&m_btnCafe, &m_btnPcManagerHome, &m_btnPcManagerInstall, &m_btnPcManagerDownload, &m_btnMembership}) {
    button->SetImage(IDB_BUTTON, "PNG", 4, TRUE);
  }
  PlaceControls();
}

// IDB_BUTTON with its caption in 宋体, a hand over it.
void CBonusToolsDlg::SetUpButton(CSkinButtonEx& button, UINT id, const std::string& caption) {
  button.SubclassDlgItem(id, this);
  button.SetImage(IDB_BUTTON, "PNG", 4, TRUE);
  SetCaptionButtonText(button, caption);
  button.SetCursor(LoadCursorA(nullptr, IDC_HAND));
}

// 0 to 100 in the accent blue on a pale track.
void CBonusToolsDlg::SetUpProgressBar(UINT id) {
  HWND bar = GetDlgItem(static_cast<int>(id));
  ::SendMessageA(bar, PBM_SETRANGE32, 0, 100);
  ::SendMessageA(bar, PBM_SETBARCOLOR, 0, kAccentColor);
  ::SendMessageA(bar, PBM_SETBKCOLOR, 0, kTrackColor);
}

// A tracking tooltip of the panel holding IDS_CAFE_STARTED_TIP, shown at a point on request.
void CBonusToolsDlg::CreateStartedTip() {
  m_hStartedTip =
      CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, nullptr, nullptr);
  if (m_hStartedTip == nullptr) return;
  std::string text = LoadText(IDS_CAFE_STARTED_TIP);
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_TRACK | TTF_ABSOLUTE;
  tool.hwnd = m_hWnd;
  tool.uId = kStartedTipTool;
  tool.lpszText = text.data();
  ::SendMessageA(m_hStartedTip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

void CBonusToolsDlg::DrawCafeAccount() {
  Skin().AddText(Text(m_strCafeAvailable, kMuted, kAvailableText));
  Skin().AddText(Text(m_strCafeAccountLine, kInk, kAccountText));
}

void CBonusToolsDlg::DrawCafeNotice(const std::string& notice) {
  SkinTextItem item = Text(notice, kWarning, kCafeNoticeText);
  item.align = kAlignCenter;
  Skin().AddText(item);
}
