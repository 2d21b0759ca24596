#include "app/win32/download_dlg.h"

#include <optional>
#include <string>

#include "base/app_path.h"
#include "base/window_messages.h"
#include "net/http_proxy.h"
#include "net/progress_percent.h"
#include "platform/message_target.h"
#include "platform/time.h"
#include "platform/worker.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"
#include "ui/skin/settings_look.h"

namespace {

constexpr int kWidth = 188;
constexpr int kHeight = 77;
constexpr int kTitleBand = 22;
constexpr int kCloseMargin = 5;
constexpr COLORREF kTextColor = RGB(49, 73, 137);
constexpr std::uint32_t kNoUserValue = 0xFFFFFFFF;
// The application's name, the caption of the worker's message boxes: the executable's.
constexpr const char* kAppName = "Tavrix";

// Places in the design's pixels of the body under the title band.
constexpr RECT kAnimation{16, 32, 48, 64};
constexpr RECT kStatus{60, 33, 176, 47};
constexpr RECT kPercent{60, 50, 176, 64};

// The dialog's window for as long as it exists: null once it is destroyed.
class DialogWindowTarget final : public platform::MessageTarget {
 public:
  explicit DialogWindowTarget(const std::atomic<HWND>& window) : window_(window) {}
  bool Exists() const override { return Window() != nullptr; }
  std::intptr_t Send(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    HWND window = Window();
    return window != nullptr ? SendMessageA(window, message, wParam, lParam) : 0;
  }
  bool Post(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override {
    HWND window = Window();
    return window != nullptr && PostMessageA(window, message, wParam, lParam) != FALSE;
  }

 private:
  HWND Window() const {
    HWND window = window_.load();
    return window != nullptr && IsWindow(window) ? window : nullptr;
  }
  const std::atomic<HWND>& window_;
};

}  // namespace

struct DownloadDlgWork {
  DownloadDlgWork() : target(window) { UseEnvironmentProxy(http); }

  CHttpDownload http;
  std::atomic<int> m_bBusy{0};
  // Set by this dialog's close button: its worker ends silently, whatever other dialog opens later.
  std::atomic<int> cancelled{0};
  std::atomic<HWND> window{nullptr};
  DialogWindowTarget target;
};

CDownloadDlg::CDownloadDlg(CWnd* pParent)
    : CSkinDialog(IDD_DOWNLOAD, pParent), m_pWork(std::make_shared<DownloadDlgWork>()) {
  SetDragHeight(kTitleBand);
  SetSwallowKeys(true, true, false);  // Escape never ends the dialog
  SetStaticsOnSkin(kTextColor);
  Skin().AddImage(IDB_DOWNLOAD, "PNG", 0, 0);
  OnCommand(IDC_DOWNLOAD_CLOSE, [this] { OnCloseButton(); });
  OnMessage(WM_DOWNLOAD_PROGRESS, [this](WPARAM, LPARAM lParam) { return OnDownloadProgress(lParam); });
  // Closing from outside (Alt+F4) while the download runs is the close button; the worker closes
  // the dialog only after its download.
  OnMessage(WM_CLOSE, [this](WPARAM, LPARAM) -> LRESULT {
    if (m_pWork->m_bBusy != 0) {
      OnCloseButton();
    } else {
      EndDialog(IDCANCEL);
    }
    return 0;
  });
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    m_pWork->window = nullptr;
    return Default();
  });
}

CDownloadDlg::~CDownloadDlg() { m_pWork->window = nullptr; }

BOOL CDownloadDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  m_pWork->window = m_hWnd;
  SetWindowPos(nullptr, 0, 0, Scaled(kWidth), Scaled(kHeight), SWP_NOMOVE | SWP_NOZORDER);
  SetUpControls();
  PlaceControls();
  if (m_animation.LoadFromResource(IDG_DOWNLOAD, "GIFTYPE")) m_animation.Draw();
  if (m_pWork->m_bBusy == 0) {
    m_pWork->http.SetNotify(&m_pWork->target, WM_DOWNLOAD_PROGRESS, kNoUserValue, kNoUserValue, kNoUserValue, 1);
    SetDlgItemTextA(m_hWnd, IDC_DOWNLOAD_PERCENT, PercentText(0).c_str());
    StartWorker();
  }
  return TRUE;
}

void CDownloadDlg::SetUpControls() {
  m_btnClose.SubclassDlgItem(IDC_DOWNLOAD_CLOSE, this);
  m_btnClose.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  m_btnClose.SetWindowText("");
  m_animation.SubclassDlgItem(IDC_DOWNLOAD_ANIMATION, this);
}

// The close button keeps its margin from the window's right edge.
void CDownloadDlg::PlaceControls() {
  m_btnClose.SetImage(IDB_PANEL_CLOSE, "PNG", 4, TRUE);
  const RECT button = m_btnClose.GetWindowRect();
  const RECT dialog = GetWindowRect();
  const int left = (dialog.right - dialog.left) - (button.right - button.left) - Scaled(kCloseMargin);
  m_btnClose.SetWindowPos(nullptr, left, Scaled(kCloseMargin), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  PlaceControl(*this, GetDlgItem(IDC_DOWNLOAD_STATUS), kStatus);
  PlaceControl(*this, GetDlgItem(IDC_DOWNLOAD_PERCENT), kPercent);
  PlaceControl(*this, m_animation.m_hWnd, kAnimation);
  m_animation.SetDpi(Dpi());
}

// The task names its files from the string table and the tool's folder.
void CDownloadDlg::StartWorker() {
  const DownloadTaskFiles files{LoadText(IDS_ACCELERATOR_URL), AppFilePath(LoadText(IDS_ACCELERATOR_TEMP_FILE).c_str()),
                                AppFilePath(LoadText(IDS_ACCELERATOR_FILE).c_str())};
  std::shared_ptr<DownloadDlgWork> work = m_pWork;
  platform::SystemWorkers().Start([work, files] { Work(work, files); });
}

// Runs on the worker: it reaches the dialog only through its handle while the window exists.
void CDownloadDlg::Work(const std::shared_ptr<DownloadDlgWork>& work, const DownloadTaskFiles& files) {
  work->m_bBusy = 1;
  const DownloadTargetClaim claim(files.working, work->cancelled, platform::SystemTime());
  const bool succeeded =
      claim.Held() && work->cancelled == 0 && DownloadTaskSucceeded(RunDownloadTask(work->http, files));
  const DownloadWorkerOutcome outcome = DownloadWorkerOutcomeFor(succeeded, work->cancelled != 0);
  if (outcome.pauseBeforeClose != 0) Sleep(outcome.pauseBeforeClose);
  work->m_bBusy = 0;
  if (!outcome.message.empty()) {
    HWND owner = work->target.Exists() ? work->window.load() : nullptr;
    MessageBoxA(owner, outcome.message.c_str(), kAppName, MB_OK);
  }
  if (outcome.close) work->target.Post(WM_CLOSE, 0, 0);
}

LRESULT CDownloadDlg::OnDownloadProgress(LPARAM lParam) {
  const auto* progress = reinterpret_cast<const DownloadProgress*>(lParam);
  const std::optional<int> percent = progress != nullptr ? ProgressPercent(*progress) : std::nullopt;
  if (!percent.has_value()) return 1;
  HWND label = GetDlgItem(IDC_DOWNLOAD_PERCENT);
  ::SetWindowTextA(label, PercentText(*percent).c_str());
  RECT place{};
  ::GetWindowRect(label, &place);
  MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&place), 2);
  InvalidateRect(m_hWnd, &place, TRUE);
  return 1;
}

void CDownloadDlg::OnCloseButton() {
  m_pWork->cancelled = 1;
  m_pWork->http.Stop();
  CSkinDialog::OnCancel();
}
