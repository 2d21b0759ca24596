/*
 * Shows the order the tool published and runs the update on a worker thread, so the dialog stays
 * responsive. The worker reports only through messages. Stage changes and download progress reach
 * OnStage and OnProgress. WM_UPDATER_DONE carries the outcome to OnFinished, which joins the
 * thread and either closes the dialog on success or shows the failure, offering a retry where
 * CanRetry allows. SetWorking disables every way out while the worker runs, OnCancel refuses to
 * close then, and the destructor joins as well.
 */
#include "companions/updater/win32/update_dlg.h"

#include <commctrl.h>
#include <shellapi.h>

#include <utility>

#include "companions/updater/update_texts.h"
#include "companions/updater/win32/system_update_host.h"
#include "net/download_progress.h"
#include "net/form_transport.h"
#include "res/resource.h"
#include "services/version_request.h"
#include "ui/skin/settings_look.h"

namespace {

// Posted by the worker at its end: wParam the outcome.
constexpr UINT WM_UPDATER_DONE = WM_APP + 3;

constexpr int kWidth = 420;
constexpr int kHeight = 300;
// The bar counts in thousandths, finer than the whole percent the status text shows.
constexpr int kProgressSteps = 1000;
constexpr RECT kHeading{20, 44, 400, 62};
constexpr RECT kDate{20, 66, 400, 82};
constexpr RECT kNotesFrame{20, 88, 400, 196};
constexpr RECT kNotes{27, 94, 396, 191};
constexpr RECT kStatus{20, 206, 400, 222};
constexpr RECT kProgress{20, 226, 400, 236};
constexpr POINT kLater{230, 267};
constexpr POINT kManual{20, 267};

constexpr COLORREF kHeadingColor = RGB(38, 50, 92);
constexpr COLORREF kInk = RGB(0x1C, 0x25, 0x41);
constexpr COLORREF kMuted = RGB(0x5B, 0x64, 0x78);
constexpr COLORREF kFailure = RGB(0xC8, 0x2A, 0x1E);
constexpr Gdiplus::ARGB kFrameBorder = 0xFFD5DCE6;
constexpr Gdiplus::ARGB kFrameFill = 0xFFFFFFFF;

// The release's digest when the version service names one for the same version.
std::string AnnouncedDigest(const std::string& version) {
  ToolVersion answer;
  // A failed request, or an answer for another version, gives an empty digest, and then no digest
  // is checked.
  if (!RequestToolVersion(SystemFormTransport(), answer) || answer.softVer != version) return {};
  return answer.softSha256;
}

// Notes of the service end lines with "\n" or "\r\n"; the edit control wants "\r\n".
std::string EditLines(const std::string& text) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A lone "\n" gains a "\r" before it, and an existing "\r\n" is left alone. Example:
    // "a\nb\r\nc" becomes "a\r\nb\r\nc".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines;
}

void RunUpdateWorker(HWND window, const UpdateSoftRecord& order) {
  SystemUpdateHost host(window, order.hMainWnd, order.uExitMsg);
  // The stage is posted before the digest request, itself a network call, so the window shows
  // downloading while it waits.
  host.Stage(UpdateStage::kDownloading);
  const UpdateOrder job{order.szSoftVer, order.szSoftDownUrl, order.szAppPath, AnnouncedDigest(order.szSoftVer)};
  // The outcome travels as the WPARAM; the dialog joins this thread when the message arrives.
  PostMessageA(window, WM_UPDATER_DONE, static_cast<WPARAM>(RunUpdate(job, host)), 0);
}

}  // namespace

CUpdateDlg::CUpdateDlg(std::optional<UpdateSoftRecord> order, bool agreeAtOnce)
    : CSkinDialog(IDD_UPDATER), m_order(std::move(order)), m_bAgreeAtOnce(agreeAtOnce) {
  SetUpSkin();
}

CUpdateDlg::~CUpdateDlg() {
  // The worker is joined before the dialog's own resources go.
  if (m_worker.joinable()) m_worker.join();
  if (m_hHeadingFont != nullptr) DeleteObject(m_hHeadingFont);
}

void CUpdateDlg::SetUpSkin() {
  SetUpSettingsSkin(*this, IDS_UPDATER_CAPTION);
  SetSwallowKeys(true, false, true);
  SetStaticsOnSkin(kInk);
  SetStaticColor(IDC_UPDATER_HEADING, kHeadingColor);
  SetStaticColor(IDC_UPDATER_DATE, kMuted);
  Skin().AddRoundRect(kFrameBorder, kFrameFill, 4, kNotesFrame);
}

BOOL CUpdateDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  PlaceSettingsDialog(*this, kWidth, kHeight);
  SetUpControls();
  PlaceControls();
  ShowOrder();
  OnCommand(IDC_UPDATER_AGREE, [this] { OnAgree(); });
  OnCommand(IDC_UPDATER_MANUAL, [this] { OnManualDownload(); });
  OnCommand(IDC_UPDATER_CLOSE, [this] { OnCancel(); });
  // Worker and download messages are handled on the dialog's thread, so the handlers may touch
  // controls.
  OnMessage(WM_UPDATER_STAGE, [this](WPARAM stage, LPARAM) {
    OnStage(static_cast<UpdateStage>(stage));
    return 0;
  });
  OnMessage(WM_UPDATER_PROGRESS, [this](WPARAM, LPARAM record) {
    // Only a size notice carries the total; later notices bring the done count alone, so the total
    // is kept in m_nTotal.
    const auto* progress = reinterpret_cast<const DownloadProgress*>(record);
    if (progress->kind == kProgressSize) m_nTotal = progress->total;
    OnProgress(progress->done, m_nTotal);
    return 0;
  });
  OnMessage(WM_UPDATER_DONE, [this](WPARAM outcome, LPARAM) {
    OnFinished(static_cast<UpdateOutcome>(outcome));
    return 0;
  });
  // Agreeing at once is posted rather than called, so it runs after initialisation has finished.
  if (m_bAgreeAtOnce && m_order) PostMessage(WM_COMMAND, IDC_UPDATER_AGREE);
  // The focus on the one action, not on the notes, whose text would show selected.
  ::SetFocus(m_order ? m_btnAgree.m_hWnd : m_btnLater.m_hWnd);
  // FALSE because the focus was set by hand just above.
  return FALSE;
}

void CUpdateDlg::SetUpControls() {
  ::SendMessageA(GetDlgItem(IDC_UPDATER_PROGRESS), PBM_SETRANGE32, 0, kProgressSteps);
  ::ShowWindow(GetDlgItem(IDC_UPDATER_PROGRESS), SW_HIDE);
  SetUpCaptionButton(m_btnAgree, IDC_UPDATER_AGREE, *this);
  SetUpCaptionButton(m_btnLater, IDCANCEL, *this);
  SetUpCaptionButton(m_btnManual, IDC_UPDATER_MANUAL, *this);
  SetUpSettingsClose(m_btnClose, IDC_UPDATER_CLOSE, *this);
  // The manual download button shows only after a failure.
  m_btnManual.ShowWindow(SW_HIDE);
}

void CUpdateDlg::PlaceControls() {
  PlaceControl(*this, GetDlgItem(IDC_UPDATER_HEADING), kHeading);
  PlaceControl(*this, GetDlgItem(IDC_UPDATER_DATE), kDate);
  PlaceControl(*this, GetDlgItem(IDC_UPDATER_NOTES), kNotes);
  PlaceControl(*this, GetDlgItem(IDC_UPDATER_STATUS), kStatus);
  PlaceControl(*this, GetDlgItem(IDC_UPDATER_PROGRESS), kProgress);
  GiveOwnedFont(GetDlgItem(IDC_UPDATER_HEADING), m_hHeadingFont, CreateHeadingFont(*this));
  PlaceSettingsButton(m_btnAgree, *this, kWidth, kHeight);
  PlaceCaptionButton(m_btnLater, *this, kLater);
  PlaceCaptionButton(m_btnManual, *this, kManual);
  PlaceSettingsClose(m_btnClose, *this, kWidth);
}

void CUpdateDlg::ShowOrder() {
  // Without an order, agree stays disabled and only closing is offered.
  if (!m_order) {
    SetDlgItemTextA(m_hWnd, IDC_UPDATER_HEADING, "没有找到升级信息");
    ShowStatus("请在飞车Tavrix的菜单中选择“检查更新”。", kInk);
    m_btnAgree.EnableWindow(FALSE);
    SetCaptionButtonText(m_btnLater, "关闭");
    return;
  }
  SetDlgItemTextA(m_hWnd, IDC_UPDATER_HEADING, ("发现新版本：" + m_order->szSoftVer).c_str());
  if (!m_order->szSoftUpDate.empty()) {
    SetDlgItemTextA(m_hWnd, IDC_UPDATER_DATE, ("发布日期：" + m_order->szSoftUpDate).c_str());
  }
  SetDlgItemTextA(m_hWnd, IDC_UPDATER_NOTES, EditLines(m_order->szSoftUpDesc).c_str());
  ShowStatus("升级时飞车Tavrix会自动退出，完成后自动启动新版本。", kMuted);
}

void CUpdateDlg::OnAgree() {
  // Clicks while working are ignored. An earlier finished worker is joined before its std::thread
  // is reassigned, since assigning to a joinable thread terminates the program.
  if (m_bWorking || !m_order) return;
  if (m_worker.joinable()) m_worker.join();
  SetWorking(true);
  // Reset so a retry does not reuse the previous download's total.
  m_nTotal = 0;
  OnProgress(0, 0);
  // std::thread copies its arguments, so the worker holds its own copy of the order, apart from
  // m_order.
  m_worker = std::thread(RunUpdateWorker, m_hWnd, *m_order);
}

void CUpdateDlg::OnManualDownload() {
  if (m_order && !m_order->szSoftHandworkDownUrl.empty()) {
    ShellExecuteA(m_hWnd, "open", m_order->szSoftHandworkDownUrl.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
  }
}

void CUpdateDlg::OnCancel() {
  if (!m_bWorking) EndDialog(IDCANCEL);
}

LRESULT CUpdateDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The notes control asks for colours through WM_CTLCOLORSTATIC and gets dark text on a white
  // stock brush, matching the notes frame's fill.
  if (message == WM_CTLCOLORSTATIC && reinterpret_cast<HWND>(lParam) == GetDlgItem(IDC_UPDATER_NOTES)) {
    const auto hdc = reinterpret_cast<HDC>(wParam);
    SetTextColor(hdc, kInk);
    SetBkColor(hdc, RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  return CSkinDialog::WindowProc(message, wParam, lParam);
}

void CUpdateDlg::OnStage(UpdateStage stage) {
  ShowStatus(StageText(stage), kInk);
  // Every stage after downloading fills the bar, since those stages report no progress of their
  // own.
  if (stage != UpdateStage::kDownloading) OnProgress(1, 1);
}

void CUpdateDlg::OnProgress(std::uint64_t done, std::uint64_t total) {
  // Example: 450 of 1000 bytes gives position 450 of 1000 steps; a zero total keeps the bar empty.
  const std::uint64_t position = total == 0 ? 0 : done * kProgressSteps / total;
  ::SendMessageA(GetDlgItem(IDC_UPDATER_PROGRESS), PBM_SETPOS, static_cast<WPARAM>(position), 0);
  // The text changes only while bytes remain and the total is known; at the end the last text
  // stays until the next stage replaces it.
  if (total != 0 && done < total) ShowStatus(DownloadText(done, total), kInk);
}

void CUpdateDlg::OnFinished(UpdateOutcome outcome) {
  // This is the worker's last message, so the join returns once its function ends.
  if (m_worker.joinable()) m_worker.join();
  SetWorking(false);
  if (outcome == UpdateOutcome::kUpdated) {
    EndDialog(IDOK);
    return;
  }
  ShowStatus(OutcomeText(outcome), kFailure);
  ::ShowWindow(GetDlgItem(IDC_UPDATER_PROGRESS), SW_HIDE);
  // m_order holds a value here, because OnAgree starts a worker only with an order.
  m_btnManual.ShowWindow(m_order->szSoftHandworkDownUrl.empty() ? SW_HIDE : SW_SHOW);
  SetCaptionButtonText(m_btnAgree, "重试");
  // Agree becomes the retry button and shows only for outcomes CanRetry accepts.
  m_btnAgree.ShowWindow(CanRetry(outcome) ? SW_SHOW : SW_HIDE);
  SetCaptionButtonText(m_btnLater, "关闭");
}

// The status line is drawn on the skin, so its place is painted again under the new text.
void CUpdateDlg::ShowStatus(const std::string& text, COLORREF color) {
  HWND status = GetDlgItem(IDC_UPDATER_STATUS);
  SetStaticColor(IDC_UPDATER_STATUS, color);
  ::SetWindowTextA(status, text.c_str());
  // Only the status area is repainted, scaled the same way the control was placed.
  RECT place = ScaledRect(kStatus);
  InvalidateRect(m_hWnd, &place, TRUE);
}

void CUpdateDlg::SetWorking(bool working) {
  // Agree, later and close are all disabled while working, so the dialog cannot end under the
  // worker.
  m_bWorking = working;
  ::ShowWindow(GetDlgItem(IDC_UPDATER_PROGRESS), working ? SW_SHOW : SW_HIDE);
  m_btnManual.ShowWindow(SW_HIDE);
  m_btnAgree.EnableWindow(!working);
  m_btnLater.EnableWindow(!working);
  m_btnClose.EnableWindow(!working);
}
