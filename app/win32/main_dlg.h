#pragma once
// The tool's one top-level window: a skinned dialog that start-up runs modally and that owns
// every long-lived object (tab pages and panels, tray icon, automation state); the process
// ends when it closes. Each concern has a file of its own: main_dlg.cpp (construction,
// initialisation, destruction, message filter), main_dlg_layout.cpp (skin, controls and their
// places), main_dlg_commands.cpp (commands, menus, About box), main_dlg_diagnostics.cpp (the
// diagnostic snapshot), main_dlg_tabs.cpp (tabs), main_dlg_switches.cpp (the footer's switches and
// their timers), main_dlg_automation.cpp (dance and room rename), main_dlg_update.cpp (the update flow),
// main_dlg_accelerator.cpp (the accelerator button), main_dlg_tray.cpp (tray icon), main_dlg_status.cpp
// (the status line), main_dlg_closing.cpp (login state and the closing sequence).
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/session_state.h"
#include "app/status_line.h"
#include "app/tab_select.h"
#include "app/win32/bonus_tools_dlg.h"
#include "app/win32/first_frame_splash.h"
#include "app/win32/login_panel_dlg.h"
#include "app/win32/page_browser.h"
#include "app/win32/page_dlg.h"
#include "app/win32/tip_wnd.h"
#include "app/win32/tray_icon.h"
#include "app/win32/web_panel_dlg.h"
#include "automation/dance_pass.h"
#include "automation/dance_state.h"
#include "automation/room_rename.h"
#include "automation/start_boost.h"
#include "platform/game_desktop.h"
#include "services/update_flow.h"
#include "ui/skin/hyperlink.h"
#include "ui/skin/skin_button.h"
#include "ui/skin/skin_dialog.h"

class CMainDlg : public CSkinDialog {
 public:
  // The splash, when given, shows the last start's first frame until this window's own is there.
  explicit CMainDlg(FirstFrameSplash* splash = nullptr);
  ~CMainDlg() override;

  // Runs the select operation of the tab named "qspeedtab1" to "qspeedtab6" and checks its
  // button alone; any other name does nothing.
  void SelectTabByName(const std::string& name);

  // Reloads the gift page with a new random query, when its panel exists.
  void RefreshGiftPage();

  // The six tab buttons in the order of their tabs.
  static const UINT kTabButtons[kTabCount];

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  // main_dlg_layout.cpp
  void SetUpSkin();
  void CreatePanels();
  void CreateWebPanel(int window);
  void CreateTabPages();
  void SetUpFeedbackLink();
  void PlaceSideBrowser();
  void SetUpImageButtons();
  void SetUpCheckBoxes();
  void PlaceImageButtons();
  void PlaceCheckBoxes();
  void PlaceWebPanelBrowser(int window);
  HWND PageWindowOf(int window) const;
  void OnDpiChanged() override;
  CSkinButtonEx& Button(UINT id);

  // main_dlg_commands.cpp
  void AddAboutToSystemMenu();
  void BindCommands();
  void ShowPopupMenu();
  void ShowAboutBox();
  LRESULT OnSysCommand(WPARAM wParam, LPARAM lParam);

  // main_dlg_diagnostics.cpp
  void SaveDiagnostics();
  std::vector<std::string> PrivateTexts() const;

  // main_dlg_tabs.cpp
  void BindTabs();
  void SelectTab(int tab);
  void CheckTabButton(int tab);
  LRESULT OnPanelLink(WPARAM tab);
  HWND TabWindow(int window) const;
  CWebPanelDlg* WebPanel(int window) const;
  void OnSideBrowserBeforeNavigate2(const BeforeNavigate2Args& args);

  // main_dlg_switches.cpp
  void CreateBoostContext();
  void LoadSwitches();
  void BindSwitches();
  void OnSpeedModeClicked();
  void OnAutoPrepareClicked();
  void OnRunAddClicked();
  void OnApplySwitchesTimer();

  // main_dlg_automation.cpp
  void CreateAutomationContexts();
  void BindAutomation();
  static DanceSettings ReadDanceSettings();
  void ApplyDanceHotkey(const DanceHotkey& hotkey);

  // main_dlg_update.cpp
  void BindUpdateFlow();

  // main_dlg_accelerator.cpp
  void BindAccelerator();
  void OnAccelerator();

  // main_dlg_tray.cpp
  void CreateTrayIcon();
  static void OnTrayNotification(CTrayIcon* tray, UINT mouseMessage, void* context);
  void ShowTrayMenu();
  void ToggleShown();

  // main_dlg_status.cpp
  void CreateStatusLine();
  void PlaceStatusLine();
  RECT StatusPlace() const;
  void RefreshStatus();

  // main_dlg_closing.cpp
  void BindClosing();
  LRESULT OnClose();
  LRESULT OnLoginState(WPARAM state, LPARAM account);

  void ShowFrame();
  void KeepFrameForNextStart(FirstFrame shown);
  void InstallKeyHook();
  LRESULT OnPaintMinimized();

  HICON m_hIcon;
  void* m_pKeyHook = nullptr;
  void* m_hDanceKeyDownEvent = nullptr;
  FirstFrameSplash* m_pSplash = nullptr;
  std::thread m_firstFrameKeeper;

  // The start boost's and automatic ready's switches and marks, shared with their worker.
  std::shared_ptr<BoostContext> m_pBoost;
  // The dance's arrow tables and busy flag, and the room rename's switch, shared with their workers.
  std::shared_ptr<DanceContext> m_pDance;
  std::shared_ptr<RoomRenameContext> m_pRoomRename;
  DanceState m_dance;
  DanceSettings m_danceSettings;  // as the hotkey was last registered
  // The update checks and the updater's start.
  std::unique_ptr<UpdateFlow> m_pUpdateFlow;

  CTipWnd m_tipWnd;
  std::unique_ptr<CPageDlg> m_pages[kTabWindowCount];
  std::unique_ptr<CLoginPanelDlg> m_pLoginPanel;  // in place of m_pages[kLoginPanel]
  std::unique_ptr<CBonusToolsDlg> m_pBonusPanel;  // in place of m_pages[kBonusPanel]
  CPageBrowser m_sideBrowser;

  std::string m_strGamePath;

  std::unique_ptr<CTrayIcon> m_pTrayIcon;
  std::unique_ptr<GameWatch> m_pGameWatch;
  std::string m_strStatus;
  HMENU m_hTrayMenu = nullptr;
  POINT m_ptTrayMenu{0, 0};

  SessionState m_session;
  int m_nCurrentTab = 0;

  std::map<UINT, CSkinButtonEx> m_buttons;
  CHyperlink m_feedbackLink;
};
