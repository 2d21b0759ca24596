#include "app/win32/bonus_tools_dlg.h"

#include <commctrl.h>

#include <cstdint>
#include <optional>

#include "app/app_path.h"
#include "app/site.h"
#include "app/site_commands.h"
#include "app/win32/settings_look.h"
#include "net/form_transport.h"
#include "net/progress_percent.h"
#include "platform/files.h"
#include "platform/message_target.h"
#include "platform/processes.h"
#include "platform/shell.h"
#include "platform/worker.h"
#include "res/resource.h"
#include "services/bonus_downloads.h"
#include "services/cafe_account.h"
#include "services/run_program.h"
#include "ui/framework/win_app.h"

namespace {

constexpr UINT_PTR kStartedTipTimer = 1;
constexpr UINT kStartedTipTime = 10000;  // milliseconds
constexpr int kStartedTipInset = 10;     // from the button's left edge
constexpr int kFullPercent = 100;

UINT CafeStateLabel(int state) {
  switch (state) {
    case CBonusToolsDlg::kCafeDownloading:
      return IDS_CAFE_CANCEL;
    case CBonusToolsDlg::kCafePresent:
      return IDS_CAFE_START;
    case CBonusToolsDlg::kCafeStarted:
      return IDS_CAFE_STARTED;
    default:
      return IDS_CAFE_DOWNLOAD;
  }
}

const DownloadProgress& ProgressRecord(LPARAM lParam) { return *reinterpret_cast<const DownloadProgress*>(lParam); }

// The started-bonus tip's one tool, identified by the panel.
TOOLINFOA StartedTipTool(HWND panel) {
  TOOLINFOA tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = panel;
  tool.uId = kStartedTipTool;
  return tool;
}

}  // namespace

CBonusToolsDlg::CBonusToolsDlg(CWnd* pParent) : CSkinDialog(IDD_BONUS_PANEL, pParent) {
  SetUpSkin();
  BindHandlers();
}

CBonusToolsDlg::~CBonusToolsDlg() {
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_hTitleFont != nullptr) DeleteObject(m_hTitleFont);
  if (m_hStopFont != nullptr) DeleteObject(m_hStopFont);
}

BOOL CBonusToolsDlg::CreateAt(int x, int y, int width, int height) {
  if (m_hWnd == nullptr && !Create()) return FALSE;
  return SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void CBonusToolsDlg::BindHandlers() {
  OnCommand(IDC_CAFE_BUTTON, [this] { OnCafeButton(); });
  OnCommand(IDC_CAFE_STOP, [this] { OnCafeStop(); });
  OnCommand(IDC_CAFE_TIPS, [this] { ShowStartedTip(); });
  OnCommand(IDC_CAFE_UNZIP, [] {});
  OnCommand(IDC_PCMGR_DOWNLOAD, [this] { StartPcManagerDownload(); });
  OnCommand(IDC_PCMGR_INSTALL, [this] { RunPcManagerInstaller(); });
  OnCommand(IDC_PCMGR_HOME,
            [] { platform::SystemShell().Open("open", SiteAddress(kPcManagerHomePath), platform::kShowNormal); });
  OnCommand(IDC_MEMBERSHIP_DETAILS,
            [] { platform::SystemShell().Open("open", SiteAddress(kMembershipPath), platform::kShowNormal); });
  OnMessage(WM_CAFE_PROGRESS, [this](WPARAM, LPARAM lParam) { return OnCafeProgress(lParam); });
  OnMessage(WM_PCMGR_PROGRESS, [this](WPARAM, LPARAM lParam) { return OnPcManagerProgress(lParam); });
  OnMessage(WM_CAFE_DOWNLOAD_ENDED, [this](WPARAM wParam, LPARAM) { return OnCafeDownloadEnded(wParam); });
  OnTimer(kStartedTipTimer, [this] { HideStartedTip(); });
  OnMessage(WM_SETCURSOR, [this](WPARAM wParam, LPARAM) -> LRESULT {
    if (reinterpret_cast<HWND>(wParam) != GetDlgItem(IDC_CAFE_STOP)) return Default();
    ::SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  });
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    // A download still running ends at its next check; its messages then find no window.
    if (m_pCafeDownload != nullptr && !m_bCafeIdle) m_pCafeDownload->Stop();
    if (m_hStartedTip != nullptr) ::DestroyWindow(m_hStartedTip);
    m_hStartedTip = nullptr;
    return Default();
  });
}

BOOL CBonusToolsDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetUpControls();
  if (platform::FileExists(CafeClientPath(g_strAppPath))) {
    m_bCafeToolPresent = 1;
    SetCafeState(kCafePresent);
  } else {
    SetCafeState(kCafeAbsent);
  }
  for (UINT id : {IDC_CAFE_PROGRESS, IDC_CAFE_PERCENT, IDC_CAFE_STOP}) ShowItem(id, false);
  CreateStartedTip();
  const bool installerThere = platform::FileExists(AppFilePath(kPcManagerInstaller));
  ShowItem(IDC_PCMGR_INSTALL, installerThere);
  ShowItem(IDC_PCMGR_DOWNLOAD, !installerThere);
  return TRUE;
}

// Key-downs of Escape, Enter and Space are dropped; everything else goes to the tooltip first.
BOOL CBonusToolsDlg::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN &&
      (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN || pMsg->wParam == VK_SPACE)) {
    return TRUE;
  }
  if (m_hStartedTip != nullptr) ::SendMessageA(m_hStartedTip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(pMsg));
  return CSkinDialog::PreTranslateMessage(pMsg);
}

// The label of the state on 1021; entering state 3 fetches and shows the café account.
void CBonusToolsDlg::SetCafeState(int state) {
  SetCaptionButtonText(m_btnCafe, LoadText(CafeStateLabel(state)));
  m_btnCafe.Invalidate(FALSE);
  if (state == kCafePresent) QueryCafeAccount();
}

void CBonusToolsDlg::OnCafeButton() {
  if (m_bCafeToolPresent) {
    StartCafeClient();
  } else if (m_bCafeIdle) {
    StartCafeDownload();
  } else {
    CancelCafeDownload();
  }
}

// Hidden, through the shell; nothing is reported when it does not start.
void CBonusToolsDlg::StartCafeClient() {
  platform::Processes& processes = platform::SystemProcesses();
  std::uintptr_t process = 0;
  processes.ShellRun("open", CafeClientPath(g_strAppPath), "", "", platform::kShowHidden, process);
  processes.CloseHandle(process);
  SetCafeState(kCafeStarted);
  m_btnCafe.EnableWindow(FALSE);
  ShowItem(IDC_CAFE_STOP, true);
  ShowStartedTip();
}

// A fresh engine for every download: one that was stopped may still be finishing on its worker.
void CBonusToolsDlg::StartCafeDownload() {
  m_bCafeIdle = 0;
  SetCafeState(kCafeDownloading);
  SendDlgItemMessageA(m_hWnd, IDC_CAFE_PROGRESS, PBM_SETPOS, 0, 0);
  ShowPercent(IDC_CAFE_PERCENT, 0);
  ShowItem(IDC_CAFE_PROGRESS, true);
  ShowItem(IDC_CAFE_PERCENT, true);
  m_pCafeDownload = std::make_shared<CHttpDownload>();  // one per download: a cancelled one may still run
  const WPARAM download = ++m_nCafeDownloads;
  platform::SystemWorkers().Start([engine = m_pCafeDownload, panel = m_hWnd, url = SiteAddress(kCafeArchivePath),
                                   appPath = g_strAppPath, download] {
    platform::WindowMessageTarget target(panel);
    const CafeDownloadOutcome outcome = CafeDownloadProc(*engine, target, url, appPath);
    target.Post(WM_CAFE_DOWNLOAD_ENDED, download, static_cast<LPARAM>(outcome));
  });
}

void CBonusToolsDlg::CancelCafeDownload() {
  m_bCafeIdle = 1;
  ShowItem(IDC_CAFE_PROGRESS, false);
  ShowItem(IDC_CAFE_PERCENT, false);
  if (m_pCafeDownload != nullptr) m_pCafeDownload->Stop();
  SetCafeState(kCafeAbsent);
}

// "关闭加成": back to "启动加成" with a fresh account, and the running client ended.
void CBonusToolsDlg::OnCafeStop() {
  ShowItem(IDC_CAFE_STOP, false);
  SetCafeState(kCafePresent);
  m_btnCafe.EnableWindow(TRUE);
  m_bCafeToolPresent = 1;
  platform::Processes& processes = platform::SystemProcesses();
  const std::uint32_t id = FindProcessByName(processes, kCafeProcess);
  if (id != 0) processes.End(id);
}

// Progress of a cancelled download that is still finishing changes nothing.
LRESULT CBonusToolsDlg::OnCafeProgress(LPARAM lParam) {
  const std::optional<int> percent = ProgressPercent(ProgressRecord(lParam));
  if (!percent.has_value() || m_bCafeIdle) return 1;
  SendDlgItemMessageA(m_hWnd, IDC_CAFE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(*percent), 0);
  ShowPercent(IDC_CAFE_PERCENT, *percent);
  if (*percent == kFullPercent) {
    ShowItem(IDC_CAFE_PROGRESS, false);
    ShowItem(IDC_CAFE_PERCENT, false);
    SetCafeState(kCafePresent);
    m_bCafeToolPresent = 1;
  } else {
    m_bCafeToolPresent = 0;
  }
  return 1;
}

// An archive that came whole but left no client (it could not be unpacked) takes the panel back to
// "免费下载"; a download that failed before its end stays as it is, and the next click cancels it.
LRESULT CBonusToolsDlg::OnCafeDownloadEnded(WPARAM download) {
  if (download != m_nCafeDownloads || !m_bCafeToolPresent) return 0;
  if (platform::FileExists(CafeClientPath(g_strAppPath))) return 0;
  m_bCafeToolPresent = 0;
  m_bCafeIdle = 1;
  ShowItem(IDC_CAFE_PROGRESS, false);
  ShowItem(IDC_CAFE_PERCENT, false);
  ShowItem(IDC_CAFE_STOP, false);
  m_btnCafe.EnableWindow(TRUE);
  m_strCafeAvailable.clear();
  m_strCafeAccountLine.clear();
  DrawCafeAccount();
  Invalidate();
  SetCafeState(kCafeAbsent);
  return 0;
}

LRESULT CBonusToolsDlg::OnPcManagerProgress(LPARAM lParam) {
  const std::optional<int> percent = ProgressPercent(ProgressRecord(lParam));
  if (!percent.has_value()) return 1;
  SendDlgItemMessageA(m_hWnd, IDC_PCMGR_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(*percent), 0);
  ShowPercent(IDC_PCMGR_PERCENT, *percent);
  if (*percent == kFullPercent) {
    // The progress goes first, so the install button never shows beside a finished bar.
    ShowItem(IDC_PCMGR_PROGRESS, false);
    ShowItem(IDC_PCMGR_PERCENT, false);
    ShowItem(IDC_PCMGR_DOWNLOAD, false);
    ShowItem(IDC_PCMGR_INSTALL, true);
  }
  return 1;
}

void CBonusToolsDlg::StartPcManagerDownload() {
  ShowItem(IDC_PCMGR_PROGRESS, true);
  ShowItem(IDC_PCMGR_PERCENT, true);
  platform::SystemWorkers().Start([panel = m_hWnd, url = SiteAddress(kPcManagerInstallerPath), appPath = g_strAppPath] {
    platform::WindowMessageTarget target(panel);
    PcManagerDownloadProc(target, platform::SystemProcesses(), url, appPath);
  });
}

void CBonusToolsDlg::RunPcManagerInstaller() {
  platform::SystemWorkers().Start([installer = AppFilePath(kPcManagerInstaller)] {
    platform::Processes& processes = platform::SystemProcesses();
    std::uintptr_t process = 0;
    RunProgram(processes, installer, process, "");
    processes.CloseHandle(process);
  });
}

// On the user-interface thread; a failed query keeps what is shown.
void CBonusToolsDlg::QueryCafeAccount() {
  const std::optional<CafeAccount> account = ::QueryCafeAccount(SystemFormTransport(), SiteAddress(kCafeAccountPath));
  if (account.has_value()) ShowCafeAccount(account->account, account->password);
}

void CBonusToolsDlg::ShowCafeAccount(const std::string& account, const std::string& password) {
  m_strCafeAvailable = LoadText(IDS_CAFE_AVAILABLE);
  m_strCafeAccountLine =
      CafeAccountLine(LoadText(IDS_CAFE_ACCOUNT), LoadText(IDS_CAFE_PASSWORD), CafeAccount{account, password});
  DrawCafeAccount();
  Invalidate();
}

// String 117 at the top edge of 1021, 10 pixels right of its left edge, for 10 seconds.
void CBonusToolsDlg::ShowStartedTip() {
  if (m_hStartedTip == nullptr) return;
  const RECT button = m_btnCafe.GetWindowRect();
  TOOLINFOA tool = StartedTipTool(m_hWnd);
  ::SendMessageA(m_hStartedTip, TTM_TRACKPOSITION, 0, MAKELPARAM(button.left + kStartedTipInset, button.top));
  ::SendMessageA(m_hStartedTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  SetTimer(kStartedTipTimer, kStartedTipTime);
}

void CBonusToolsDlg::HideStartedTip() {
  KillTimer(kStartedTipTimer);
  if (m_hStartedTip == nullptr) return;
  TOOLINFOA tool = StartedTipTool(m_hWnd);
  ::SendMessageA(m_hStartedTip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
}

void CBonusToolsDlg::ShowItem(UINT id, bool show) {
  ::ShowWindow(GetDlgItem(static_cast<int>(id)), show ? SW_SHOW : SW_HIDE);
}

void CBonusToolsDlg::ShowPercent(UINT id, int percent) {
  HWND label = GetDlgItem(static_cast<int>(id));
  ::SetWindowTextA(label, PercentText(percent).c_str());
  RECT area{};
  ::GetWindowRect(label, &area);
  MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  // The skin under it first, then the text over it.
  RedrawWindow(m_hWnd, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
  RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
