/*
 * Runs the bonus panel's behaviour: commands and worker messages are bound to handlers, and the
 * café row's events go through CafePanelState, whose CafeActions ApplyCafe carries out before
 * ShowCafe redraws only what changed. Downloads run on workers that hold only the panel's window
 * handle and report back through posted messages; the café engine is shared so the panel can stop
 * it. The PC manager row is driven directly by its progress messages and switches from download to
 * install at 100 percent. A tracked tooltip shows the started-bonus tip for ten seconds.
 */
#include "app/win32/bonus_tools_dlg.h"

#include <commctrl.h>

#include <cstdint>
#include <optional>

#include "app/site_commands.h"
#include "base/app_path.h"
#include "base/site.h"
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
#include "ui/skin/settings_look.h"

namespace {

// One timer id serves every showing of the started tip, so a new showing restarts its ten seconds.
constexpr UINT_PTR kStartedTipTimer = 1;
constexpr UINT kStartedTipTime = 10000;  // milliseconds
constexpr int kStartedTipInset = 10;     // from the button's left edge
constexpr int kFullPercent = 100;        // the PC manager's installer is whole

// kAbsent falls out of the switch and gets the download label.
UINT CafeStateLabel(CafeState state) {
  switch (state) {
    case CafeState::kDownloading:
      return IDS_CAFE_CANCEL;
    case CafeState::kPresent:
      return IDS_CAFE_START;
    case CafeState::kStarted:
      return IDS_CAFE_STARTED;
    case CafeState::kAbsent:
      break;
  }
  return IDS_CAFE_DOWNLOAD;
}

// What the panel says after a failure; nothing when all went well.
std::string CafeNoticeText(CafeNotice notice) {
  switch (notice) {
    case CafeNotice::kDownloadFailed:
      return LoadText(IDS_CAFE_DOWNLOAD_FAILED);
    case CafeNotice::kUnpackFailed:
      return LoadText(IDS_CAFE_UNPACK_FAILED);
    case CafeNotice::kStartFailed:
      return LoadText(IDS_CAFE_START_FAILED);
    case CafeNotice::kNone:
      break;
  }
  return "";
}

// lParam carries a pointer to a DownloadProgress, which is read during the message, so the record
// must still be valid while the handler runs.
const DownloadProgress& ProgressRecord(LPARAM lParam) { return *reinterpret_cast<const DownloadProgress*>(lParam); }

// The started-bonus tip's one tool, identified by the panel.
TOOLINFOA StartedTipTool(HWND panel) {
  // Only the size, the owner window and the id are set, which is what identifies the tool to the
  // tracking messages.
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
  // Destroying the window here runs the WM_DESTROY handler, which stops a running café download
  // and destroys the tooltip, before the fonts are deleted.
  if (m_hWnd != nullptr) DestroyWindow();
  if (m_hTitleFont != nullptr) DeleteObject(m_hTitleFont);
  if (m_hStopFont != nullptr) DeleteObject(m_hStopFont);
}

BOOL CBonusToolsDlg::CreateAt(int x, int y, int width, int height) {
  // A panel already created is only moved and resized; either way it ends up hidden.
  if (m_hWnd == nullptr && !Create()) return FALSE;
  return SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void CBonusToolsDlg::BindHandlers() {
  OnCommand(IDC_CAFE_BUTTON, [this] { ApplyCafe(m_cafe.OnButton()); });
  OnCommand(IDC_CAFE_STOP, [this] { ApplyCafe(m_cafe.OnStop()); });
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
  OnMessage(WM_CAFE_DOWNLOAD_ENDED, [this](WPARAM, LPARAM lParam) {
    ApplyCafe(m_cafe.OnDownloadEnded(static_cast<CafeDownloadOutcome>(lParam)));
    return 0;
  });
  OnTimer(kStartedTipTimer, [this] { HideStartedTip(); });
  // Only the café stop control gets the hand cursor; every other window keeps the default
  // handling.
  OnMessage(WM_SETCURSOR, [this](WPARAM wParam, LPARAM) -> LRESULT {
    if (reinterpret_cast<HWND>(wParam) != GetDlgItem(IDC_CAFE_STOP)) return Default();
    ::SetCursor(LoadCursorA(nullptr, IDC_HAND));
    return TRUE;
  });
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    // A download still running ends at its next check; its messages then find no window.
    if (m_cafe.WorkerRunning()) m_pCafeDownload->Stop();
    if (m_hStartedTip != nullptr) ::DestroyWindow(m_hStartedTip);
    m_hStartedTip = nullptr;
    return Default();
  });
}

BOOL CBonusToolsDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetUpControls();
  // The client and the tooltip are made first, because the rule's first actions may start the
  // client or show the started tip.
  m_cafeClient.emplace(platform::SystemProcesses(), g_strAppPath);
  CreateStartedTip();
  ApplyCafe(m_cafe.Open(platform::FileExists(CafeClientPath(g_strAppPath))));
  // The PC manager row offers install when the installer is already in the tool's folder, else
  // download.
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

void CBonusToolsDlg::ApplyCafe(const CafeActions& actions) {
  // The stop must reach the current engine before StartCafeDownload replaces m_pCafeDownload with
  // a fresh one.
  if (actions.stopDownload) m_pCafeDownload->Stop();
  if (actions.startDownload) StartCafeDownload();
  if (actions.endClient) m_cafeClient->Stop();
  // Both drawn strings are emptied, so DrawCafeAccount draws nothing and the invalidation removes
  // the old account from the panel.
  if (actions.clearAccount) {
    m_strCafeAvailable.clear();
    m_strCafeAccountLine.clear();
    DrawCafeAccount();
    Invalidate();
  }
  ShowCafe();
  if (actions.queryAccount) QueryCafeAccount();
  if (actions.showStartedTip) ShowStartedTip();
  // The client's start result is fed back to the rule and its actions are applied recursively, for
  // as long as the rule keeps asking for a start.
  if (actions.startClient) ApplyCafe(m_cafe.OnClientStarted(m_cafeClient->Start()));
}

// Changes only what differs from the view shown.
void CBonusToolsDlg::ShowCafe() {
  const CafeView view = m_cafe.View();
  const bool first = !m_shownCafe.has_value();
  if (first || view.state != m_shownCafe->state) SetCafeState(view.state);
  m_btnCafe.EnableWindow(view.buttonEnabled);
  // The bar and label are set only when progress is showing and has just appeared or changed; for
  // example, 40 followed by 40 sends PBM_SETPOS once.
  if (view.progressShown && (first || !m_shownCafe->progressShown || view.percent != m_shownCafe->percent)) {
    SendDlgItemMessageA(m_hWnd, IDC_CAFE_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(view.percent), 0);
    ShowPercent(IDC_CAFE_PERCENT, view.percent);
  }
  ShowItem(IDC_CAFE_PROGRESS, view.progressShown);
  ShowItem(IDC_CAFE_PERCENT, view.progressShown);
  ShowItem(IDC_CAFE_STOP, view.stopShown);
  if (first || view.notice != m_shownCafe->notice) {
    DrawCafeNotice(CafeNoticeText(view.notice));
    Invalidate();
  }
  m_shownCafe = view;
}

// The label of the state on the café button.
void CBonusToolsDlg::SetCafeState(CafeState state) {
  SetCaptionButtonText(m_btnCafe, LoadText(CafeStateLabel(state)));
  m_btnCafe.Invalidate(FALSE);
}

// A fresh engine for every download; the rule starts one only when no other worker runs. A worker
// that cannot start ends at once, as a failed download.
void CBonusToolsDlg::StartCafeDownload() {
  m_pCafeDownload = std::make_shared<CHttpDownload>();
  const bool started = platform::SystemWorkers().Start(
      [engine = m_pCafeDownload, panel = m_hWnd, url = SiteAddress(kCafeArchivePath), appPath = g_strAppPath] {
        platform::WindowMessageTarget target(panel);
        const CafeDownloadOutcome outcome = CafeDownloadProc(*engine, target, url, appPath);
        // The outcome travels in lParam as the enum's integer, and the WM_CAFE_DOWNLOAD_ENDED
        // handler reads it back.
        target.Post(WM_CAFE_DOWNLOAD_ENDED, 0, static_cast<LPARAM>(outcome));
      });
  if (!started) {
    ::PostMessageA(m_hWnd, WM_CAFE_DOWNLOAD_ENDED, 0, static_cast<LPARAM>(CafeDownloadOutcome::kDownloadFailed));
  }
}

LRESULT CBonusToolsDlg::OnCafeProgress(LPARAM lParam) {
  const std::optional<int> percent = ProgressPercent(ProgressRecord(lParam));
  if (percent.has_value()) ApplyCafe(m_cafe.OnProgress(*percent));
  return 1;
}

LRESULT CBonusToolsDlg::OnPcManagerProgress(LPARAM lParam) {
  const std::optional<int> percent = ProgressPercent(ProgressRecord(lParam));
  if (!percent.has_value()) return 1;
  SendDlgItemMessageA(m_hWnd, IDC_PCMGR_PROGRESS, PBM_SETPOS, static_cast<WPARAM>(*percent), 0);
  ShowPercent(IDC_PCMGR_PERCENT, *percent);
  // Only exactly 100 switches the row; a download that stops short leaves the bar and the download
  // button showing.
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
  // The bar and label are shown before the worker starts, so its first progress message lands on
  // visible controls.
  ShowItem(IDC_PCMGR_PROGRESS, true);
  ShowItem(IDC_PCMGR_PERCENT, true);
  platform::SystemWorkers().Start([panel = m_hWnd, url = SiteAddress(kPcManagerInstallerPath), appPath = g_strAppPath] {
    platform::WindowMessageTarget target(panel);
    PcManagerDownloadProc(target, platform::SystemProcesses(), url, appPath);
  });
}

void CBonusToolsDlg::RunPcManagerInstaller() {
  // The installer runs on a worker so the user-interface thread does not block on RunProgram; the
  // worker closes the process handle it gets back.
  platform::SystemWorkers().Start([installer = AppFilePath(kPcManagerInstaller)] {
    platform::Processes& processes = platform::SystemProcesses();
    std::uintptr_t process = 0;
    RunProgram(processes, installer, process, "");
    processes.CloseHandle(process);
  });
}

// On the user-interface thread; a failed query keeps what is shown.
void CBonusToolsDlg::QueryCafeAccount() {
  // The query returns its answer directly, so the panel waits for the request before anything is
  // drawn.
  const std::optional<CafeAccount> account = ::QueryCafeAccount(SystemFormTransport(), SiteAddress(kCafeAccountPath));
  if (account.has_value()) ShowCafeAccount(account->account, account->password);
}

void CBonusToolsDlg::ShowCafeAccount(const std::string& account, const std::string& password) {
  // The account is kept for ShownCafeAccount as well as drawn, so a diagnostic can find these
  // exact strings and leave them out.
  m_strCafeAvailable = LoadText(IDS_CAFE_AVAILABLE);
  m_cafeAccount = {account, password};
  m_strCafeAccountLine =
      CafeAccountLine(LoadText(IDS_CAFE_ACCOUNT), LoadText(IDS_CAFE_PASSWORD), CafeAccount{account, password});
  DrawCafeAccount();
  Invalidate();
}

// IDS_CAFE_STARTED_TIP at the top edge of IDC_CAFE_BUTTON, 10 pixels right of its left edge, for 10 seconds.
void CBonusToolsDlg::ShowStartedTip() {
  // Without a tooltip, nothing is shown and no timer starts.
  if (m_hStartedTip == nullptr) return;
  const RECT button = m_btnCafe.GetWindowRect();
  TOOLINFOA tool = StartedTipTool(m_hWnd);
  ::SendMessageA(m_hStartedTip, TTM_TRACKPOSITION, 0, MAKELPARAM(button.left + kStartedTipInset, button.top));
  ::SendMessageA(m_hStartedTip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
  // Setting the timer again restarts the ten seconds from this showing.
  SetTimer(kStartedTipTimer, kStartedTipTime);
}

void CBonusToolsDlg::HideStartedTip() {
  // The timer is killed first, so it stops even when there is no tooltip to hide.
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
  // The rectangle is mapped as two points, its corners, from screen coordinates to the panel's
  // client coordinates.
  MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&area), 2);
  // The skin under it first, then the text over it.
  RedrawWindow(m_hWnd, &area, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW);
  RedrawWindow(label, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}
