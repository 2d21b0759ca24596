#include "app/win32/main_dlg.h"

#include "app/first_frame.h"
#include "app/win32/tool_app.h"
#include "automation/dance_key_event.h"
#include "automation/key_hook.h"
#include "base/app_path.h"
#include "base/config.h"
#include "platform/keyboard_hook.h"
#include "res/resource.h"
#include "tavrix_version.h"
#include "ui/framework/win_app.h"

namespace {

constexpr int kMainWindowWidth = 738;
constexpr int kMainWindowHeight = 488;

}  // namespace

CMainDlg::CMainDlg(FirstFrameSplash* splash)
    : CSkinDialog(IDD_MAIN),
      m_hIcon(LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME))),
      m_pSplash(splash),
      m_tipWnd(this) {
  SetUpSkin();
  PrepareFirstFrame(kMainWindowWidth, kMainWindowHeight);
  m_hDanceKeyDownEvent = CreateDanceKeyDownEvent();
}

// The pages and panels, the tray icon, the switches (a running worker ends at its next pass, an up
// arrow a boost holds is released), the hook and the menu, in this order.
CMainDlg::~CMainDlg() {
  if (m_firstFrameKeeper.joinable()) m_firstFrameKeeper.join();
  for (auto& page : m_pages) page.reset();
  m_pLoginPanel.reset();
  m_pBonusPanel.reset();
  m_pTrayIcon.reset();
  if (m_pBoost != nullptr) StopBoost(*m_pBoost);
  if (m_pKeyHook != nullptr) platform::RemoveKeyboardHook(m_pKeyHook);
  if (m_hTrayMenu != nullptr) DestroyMenu(m_hTrayMenu);
}

BOOL CMainDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
  SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));
  WriteFirstRunDefaults();
  SetWindowPos(nullptr, 0, 0, Scaled(kMainWindowWidth), Scaled(kMainWindowHeight), SWP_NOMOVE | SWP_NOZORDER);
  SetUpFeedbackLink();
  Button(IDC_F4_HINT).SetCheck(BST_CHECKED);
  LoadSwitches();
  SetUpImageButtons();
  SetUpCheckBoxes();
  ::ShowWindow(GetDlgItem(IDC_DANCE), SW_HIDE);
  SetWindowText("QQ飞车Tavrix");
  ShowFrame();
  FirstFrame shown =
      CaptureFirstFrame(m_hWnd, SettingOf(m_hWnd, kVersionText, ConfiguredFirstFrameSwitches()), ScaledCorners());
  ToolApp().StartBrowsersAndSockets();
  AddAboutToSystemMenu();
  ToolApp().WriteVersionFile();
  CreateBoostContext();
  CreateStatusLine();
  InstallKeyHook();
  CreateAutomationContexts();
  CreatePanels();
  CreateTabPages();
  PlaceSideBrowser();
  CreateTrayIcon();
  BindCommands();
  BindSwitches();
  BindAutomation();
  m_danceSettings = ReadDanceSettings();
  ApplyDanceHotkey(m_dance.OnStart(m_danceSettings));
  RefreshStatus();
  BindClosing();
  BindAccelerator();
  BindUpdateFlow();
  m_tipWnd.Create();
  m_tipWnd.AddTip(IDC_F4_HINT, LoadText(IDS_TIP_F4));
  m_tipWnd.AddTip(IDC_SCREENSHOT, LoadText(IDS_TIP_SCREENSHOT));
  m_tipWnd.AddTip(IDC_MAP, LoadText(IDS_TIP_MAP));
  // Published once everything exists: a second start then brings a whole window to the front.
  ToolApp().PublishOwnWindow(m_hWnd);
  KeepFrameForNextStart(std::move(shown));
  return TRUE;
}

// The frame, its buttons and switches on the screen at once: the pages' browsers, which take most
// of the start-up, come into it afterwards. Where the last start's frame shows at the same place,
// this one is painted beneath it before it goes, so that the screen never shows an unpainted window.
void CMainDlg::ShowFrame() {
  HWND splash = m_pSplash != nullptr ? m_pSplash->Window() : nullptr;
  RECT splashPlace{};
  const RECT place = GetWindowRect();
  if (splash != nullptr && ::GetWindowRect(splash, &splashPlace) && EqualRect(&place, &splashPlace)) {
    SetWindowPos(splash, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    ::UpdateWindow(m_hWnd);
  }
  if (m_pSplash != nullptr) m_pSplash->Close();
  ShowWindow(SW_SHOWNORMAL);
  ::UpdateWindow(m_hWnd);
}

// This start's first frame as captured when it showed, for the next start to show at once: written
// once the start is done, and only when it changed.
void CMainDlg::KeepFrameForNextStart(FirstFrame shown) {
  std::optional<FirstFrame> held = m_pSplash != nullptr ? m_pSplash->Frame() : std::nullopt;
  m_firstFrameKeeper = KeepFirstFrame(std::move(shown), std::move(held), AppFilePath(kFirstFrameFile));
}

// The hook reads the start boost's state at every event; it shares its ownership, as it may run
// until the hook is removed.
void CMainDlg::InstallKeyHook() {
  m_pKeyHook = platform::InstallKeyboardHook([boost = m_pBoost](const platform::KeyHookEvent& event) {
    return FilterGameKey(platform::SystemGameDesktop(), event, boost->state.KbOperate());
  });
  if (m_pKeyHook == nullptr) MessageBoxA(nullptr, "hook failure!", nullptr, MB_OK);
}

// Every message goes to the hover tips, then to the skin, which drops the key-downs of Escape,
// Enter and Space (the tips take only pointer moves).
BOOL CMainDlg::PreTranslateMessage(MSG* pMsg) {
  m_tipWnd.RelayEvent(pMsg);
  return CSkinDialog::PreTranslateMessage(pMsg);
}

LRESULT CMainDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SYSCOMMAND:
      return OnSysCommand(wParam, lParam);
    case WM_PAINT:
      if (IsIconic(m_hWnd)) return OnPaintMinimized();
      break;
    case WM_QUERYDRAGICON:
      return reinterpret_cast<LRESULT>(m_hIcon);
  }
  return CSkinDialog::WindowProc(message, wParam, lParam);
}

// A minimised window shows its icon centred.
LRESULT CMainDlg::OnPaintMinimized() {
  PAINTSTRUCT paint;
  HDC hdc = BeginPaint(m_hWnd, &paint);
  const RECT client = GetClientRect();
  const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(hdc, x, y, m_hIcon);
  EndPaint(m_hWnd, &paint);
  return 0;
}
