#include "app/win32/main_dlg.h"

#include "app/config.h"
#include "app/win32/game_launch_win32.h"
#include "app/win32/tool_app.h"
#include "automation/dance_key_event.h"
#include "automation/key_hook.h"
#include "platform/keyboard_hook.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

constexpr int kMainWindowWidth = 738;
constexpr int kMainWindowHeight = 488;
constexpr int kDragBandHeight = 119;
constexpr int kCornerDiameter = 6;
constexpr SkinMargins kFrameMargins{117, -1, -1, -1};
constexpr int kTitleButtonTop = 5;
constexpr int kTitleButtonStep = 26;
constexpr int kTitleButtonsRight = 728;
constexpr float kCaptionX = 34;
constexpr float kCaptionY = 9;

std::string LoadText(UINT id) {
  char text[256] = {};
  LoadStringA(AfxGetResourceHandle(), id, text, sizeof text);
  return text;
}

}  // namespace

CMainDlg::CMainDlg()
    : CSkinDialog(IDD_MAIN), m_hIcon(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))) {
  m_pKeyHook = platform::InstallKeyboardHook(
      [](const platform::KeyHookEvent& event) { return FilterGameKey(platform::SystemGameDesktop(), event); });
  if (m_pKeyHook == nullptr) MessageBoxA(nullptr, "hook failure!", nullptr, MB_OK);
  SetUpSkin();
  CreateDanceKeyDownEvent();
}

CMainDlg::~CMainDlg() {
  if (m_pKeyHook != nullptr) platform::RemoveKeyboardHook(m_pKeyHook);
}

// Frame, logo, header picture and the caption, white on the header band.
void CMainDlg::SetUpSkin() {
  SetBackColor(RGB(255, 255, 255));
  SetDragHeight(kDragBandHeight);
  SetCornerDiameters(kCornerDiameter, kCornerDiameter, kCornerDiameter, kCornerDiameter);
  SetSwallowKeys(true, true, true);
  Skin().AddFrameImage(IDB_FRAME, "PNG", kFrameMargins, RECT{-1, -1, -1, -1}, true);
  Skin().AddImage(IDB_LOGO, "PNG", 1, 1);
  Skin().AddImage(IDB_HEADER, "PNG", 420, 2);
  SkinTextItem caption;
  caption.text = LoadText(IDS_CAPTION);
  caption.color = 0xFFFFFFFF;
  caption.layout = {kCaptionX, kCaptionY, 300, 30};
  Skin().AddText(caption);
}

BOOL CMainDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  ToolApp().PublishOwnWindow(m_hWnd);
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  WriteFirstRunDefaults();
  SetWindowPos(nullptr, 0, 0, kMainWindowWidth, kMainWindowHeight, SWP_NOMOVE | SWP_NOZORDER);
  SetUpTitleButtons();
  SetWindowText("QQ飞车Tavrix");
  OnCommand(IDC_START_GAME, [this, gamePath = std::string()]() mutable { StartGame(this, gamePath); });
  OnCommand(IDC_SCREENSHOT, [] { OpenScreenshotFolder(); });
  OnCommand(ID_MENU_PATH, [this] { RunPathDialog(this); });
  return TRUE;
}

// Forum, menu, minimise and hide, left to right at the top right corner. Forum and menu get
// their commands with the features behind them.
void CMainDlg::SetUpTitleButtons() {
  struct TitleButton {
    CSkinButtonEx& button;
    UINT id;
    UINT picture;
  };
  const TitleButton buttons[] = {{m_btnForum, IDC_FORUM, IDB_TITLE_FORUM},
                                 {m_btnMenu, IDC_MENU, IDB_TITLE_MENU},
                                 {m_btnMinimize, IDC_MINIMIZE, IDB_TITLE_MINIMIZE},
                                 {m_btnHide, IDC_HIDE, IDB_TITLE_HIDE}};
  int x = kTitleButtonsRight - kTitleButtonStep * static_cast<int>(std::size(buttons)) + 2;
  for (const TitleButton& b : buttons) {
    b.button.SubclassDlgItem(b.id, this);
    b.button.SetImage(b.picture, "PNG", 4, TRUE);
    b.button.SetWindowPos(nullptr, x, kTitleButtonTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += kTitleButtonStep;
  }
  OnCommand(IDC_MINIMIZE, [this] { ShowWindow(SW_MINIMIZE); });
  OnCommand(IDC_HIDE, [this] { ShowWindow(SW_HIDE); });
}
