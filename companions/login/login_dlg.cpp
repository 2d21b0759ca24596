#include "companions/login/login_dlg.h"

#include <vector>

#include "companions/login/login_resource.h"
#include "net/form_transport.h"
#include "platform/worker.h"
#include "ui/framework/win_app.h"
#include "ui/skin/settings_look.h"

namespace {

// From the login's worker: its reply is there.
constexpr UINT WM_LOGIN_ANSWERED = WM_APP + 1;

constexpr int kWidth = 300;
constexpr int kHeight = 200;

// Places in pixels: labels on the left, the fields in rounded frames beside them.
constexpr int kLabelX = 30;
constexpr int kFieldFrameLeft = 72;
constexpr int kFieldFrameRight = 270;
constexpr int kAccountTop = 50;
constexpr int kPasswordTop = 88;
constexpr int kFrameHeight = 26;
constexpr RECT kStatus{30, 126, 270, 142};

constexpr COLORREF kStatusInk = RGB(0x5B, 0x64, 0x78);
constexpr COLORREF kErrorInk = RGB(0xC6, 0x28, 0x28);
constexpr Gdiplus::ARGB kFieldBorder = 0xFFB9C8E4;
constexpr Gdiplus::ARGB kFieldFill = 0xFFFFFFFF;

RECT FrameAt(int top) { return RECT{kFieldFrameLeft, top, kFieldFrameRight, top + kFrameHeight}; }

// The edit field inside its frame, one line of the 12-pixel font.
RECT FieldIn(const RECT& frame) { return RECT{frame.left + 6, frame.top + 6, frame.right - 6, frame.bottom - 6}; }

}  // namespace

CLoginDlg::CLoginDlg(CWnd* pOwner, LoginState& state, Report report)
    : CSkinDialog(IDD_LOGIN_DIALOG, pOwner), m_state(state), m_report(std::move(report)) {
  SetUpSettingsSkin(*this, IDS_LOGIN_CAPTION);
  // Spaces belong in passwords, Enter logs in and Escape closes.
  SetSwallowKeys(false, false, false);
  SetStaticsOnSkin(kStatusInk);
  for (int top : {kAccountTop, kPasswordTop}) Skin().AddRoundRect(kFieldBorder, kFieldFill, 4, FrameAt(top));
  AddSettingsText(*this, IDS_LOGIN_ACCOUNT, kLabelX, kAccountTop + 5, 40, false);
  AddSettingsText(*this, IDS_LOGIN_PASSWORD, kLabelX, kPasswordTop + 5, 40, false);
  OnMessage(WM_LOGIN_ANSWERED, [this](WPARAM, LPARAM) {
    OnAnswered();
    return 0;
  });
}

BOOL CLoginDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetUpControls();
  PlaceControls();
  PlaceSettingsDialog(*this, kWidth, kHeight);
  ::SetFocus(GetDlgItem(IDC_LOGIN_DLG_ACCOUNT));
  return FALSE;
}

void CLoginDlg::SetUpControls() {
  SetUpCaptionButton(m_btnLogin, IDOK, *this);
  SetUpSettingsClose(m_btnClose, IDCANCEL, *this);
}

void CLoginDlg::PlaceControls() {
  PlaceControl(*this, GetDlgItem(IDC_LOGIN_DLG_ACCOUNT), FieldIn(FrameAt(kAccountTop)));
  PlaceControl(*this, GetDlgItem(IDC_LOGIN_DLG_PASSWORD), FieldIn(FrameAt(kPasswordTop)));
  PlaceControl(*this, GetDlgItem(IDC_LOGIN_DLG_STATUS), kStatus);
  PlaceSettingsButton(m_btnLogin, *this, kWidth, kHeight);
  PlaceSettingsClose(m_btnClose, *this, kWidth);
}

std::string CLoginDlg::FieldText(UINT id) const {
  HWND field = GetDlgItem(static_cast<int>(id));
  std::vector<char> text(static_cast<std::size_t>(GetWindowTextLengthA(field)) + 1, '\0');
  ::GetWindowTextA(field, text.data(), static_cast<int>(text.size()));
  return text.data();
}

void CLoginDlg::ShowStatus(UINT text, COLORREF color) {
  SetStaticColor(IDC_LOGIN_DLG_STATUS, color);
  HWND status = GetDlgItem(IDC_LOGIN_DLG_STATUS);
  ::SetWindowTextA(status, LoadText(text).c_str());
  RECT place = ScaledRect(kStatus);
  InvalidateRect(m_hWnd, &place, TRUE);
  UpdateWindow(m_hWnd);
}

// "登录": both fields filled, then the exchange on a worker, which posts back once it is over.
// Enter while a login runs starts no second one.
void CLoginDlg::OnOK() {
  if (m_pAttempt != nullptr) return;
  const std::string account = FieldText(IDC_LOGIN_DLG_ACCOUNT);
  std::string password = FieldText(IDC_LOGIN_DLG_PASSWORD);
  if (account.empty() || password.empty()) return ShowStatus(IDS_LOGIN_EMPTY, kErrorInk);
  ShowStatus(IDS_LOGIN_WORKING, kStatusInk);
  m_btnLogin.EnableWindow(FALSE);
  m_pAttempt = m_state.NewAttempt(account, password);
  password.assign(password.size(), '\0');
  // The worker keeps the library loaded: the host may unload it while the exchange still runs.
  const HWND dialog = m_hWnd;
  if (!StartLogin(platform::LibraryWorkers(), SystemFormTransport(), m_pAttempt,
                  [dialog] { ::PostMessageA(dialog, WM_LOGIN_ANSWERED, 0, 0); })) {
    Finish(LoginReply{});
  }
}

// A reply for a dialog that has since closed goes nowhere; one for an earlier dialog whose handle
// this one reuses finds no reply of this dialog's login.
void CLoginDlg::OnAnswered() {
  const std::optional<LoginReply> reply = m_pAttempt != nullptr ? m_pAttempt->Reply() : std::nullopt;
  if (reply) Finish(*reply);
}

void CLoginDlg::Finish(const LoginReply& reply) {
  m_pAttempt.reset();
  m_btnLogin.EnableWindow(TRUE);
  if (const std::optional<LoginReport> report = m_state.Accept(reply)) {
    m_report(*report);
    return EndDialog(IDOK);
  }
  ShowStatus(reply.outcome == LoginOutcome::kRefused ? IDS_LOGIN_REFUSED : IDS_LOGIN_OFFLINE, kErrorInk);
  HWND field = GetDlgItem(IDC_LOGIN_DLG_PASSWORD);
  ::SetFocus(field);
  ::SendMessageA(field, EM_SETSEL, 0, -1);
}
