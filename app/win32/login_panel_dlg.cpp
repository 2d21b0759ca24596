/*
 * Implements the login panel, which hosts an external login library loaded at run time.
 * OnInitDialog sets up the controls, resolves the exports and configures the library, which then
 * reports state changes to this window as WM_LOGIN_STATE. OnLoginState forwards each report to the
 * main window and switches between the login button and the user display. The library is unloaded
 * on WM_DESTROY or in the destructor, whichever comes first, and every call into it is skipped
 * when the library or that export is missing.
 */
#include "app/win32/login_panel_dlg.h"

#include <gdiplus.h>

#include "base/window_messages.h"
#include "platform/library.h"
#include "res/resource.h"
#include "services/login_name.h"
#include "ui/framework/win_app.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/skin_image.h"

// Cleared on WM_DESTROY only if it still holds this panel's window.
HWND g_hLoginPanel = nullptr;

namespace {

// Sent as the WPARAM of WM_PANEL_LINK when the sign-in button is pressed.
constexpr WPARAM kGiftTab = 6;

// Places in pixels, as initialisation gives them.
constexpr POINT kLoginButton{22, 18};
constexpr POINT kUserPicture{19, 17};
constexpr POINT kUserText{69, 22};
constexpr POINT kLogoutLink{69, 43};
constexpr POINT kSignInButton{19, 67};

constexpr COLORREF kUserTextColor = RGB(28, 9, 2);
constexpr COLORREF kLogoutColor = RGB(21, 11, 2);
constexpr Gdiplus::ARGB kCardBorder = 0xFFD5DCE6;
constexpr Gdiplus::ARGB kCardFill = 0xFFF5F8FD;

// What the library is given.
constexpr COLORREF kFrameTextColor = 0xD3D8D9;
// Handed to SetLoginDlgTextColor in this order, as its five arguments.
constexpr COLORREF kLoginDlgTextColors[] = {0xFFFEFEFE, 0x9F461A, 0x10688B, 0x010101, 0xFFFFFF};
// Each height goes to SetLoginDlgCaptionHeight in turn, so the library receives two calls and the
// last one is 36.
constexpr int kCaptionHeights[] = {34, 36};
constexpr LoginModuleRect kModuleRect{200, 22, 400, 80};

// Leaves function null when the export is absent, which is what every later null test relies on.
template <typename Function>
void Resolve(HMODULE library, Function& function, const char* name) {
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// A control to its place of the design, scaled to dpi.
void MoveTo(HWND control, POINT at, int dpi) {
  // Only the position changes; each control keeps its size.
  SetWindowPos(control, nullptr, ScaleEdge(at.x, dpi), ScaleEdge(at.y, dpi), 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

// Handlers are bound before any window exists, so they are in place when Create runs OnInitDialog.
CLoginPanelDlg::CLoginPanelDlg(CWnd* pParent) : CSkinDialog(IDD_LOGIN_PANEL, pParent) {
  SetBackColor(RGB(255, 255, 255));
  SetStaticsOnSkin(kUserTextColor);
  Skin().AddRoundRect(kCardBorder, kCardFill, 6, RECT{2, 3, 202, 117});
  OnCommand(IDC_LOGIN_BUTTON, [this] { OpenLoginDialog(); });
  OnCommand(IDC_LOGIN_SIGN_IN, [this] {
    CWinApp* app = AfxGetApp();
    if (app != nullptr && app->m_pMainWnd != nullptr) app->m_pMainWnd->PostMessage(WM_PANEL_LINK, kGiftTab, 0);
  });
  // Both the command id and the sender's window must match, so only the hyperlink's command logs
  // out; Default still runs for every WM_COMMAND.
  OnMessage(WM_COMMAND, [this](WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == IDC_LOGIN_LOGOUT && reinterpret_cast<HWND>(lParam) == m_logoutLink.m_hWnd) LogOut();
    return Default();
  });
  OnMessage(WM_LOGIN_STATE, [this](WPARAM wParam, LPARAM lParam) { return OnLoginState(wParam, lParam); });
  OnMessage(WM_LOGIN_REQUEST, [this](WPARAM, LPARAM) {
    OpenLoginDialog();
    return 0;
  });
  OnMessage(WM_LOGOUT_REQUEST, [this](WPARAM, LPARAM) {
    LogOut();
    return 0;
  });
  // Unloads while the window still exists, because the library's module was created with this
  // window as its host.
  OnMessage(WM_DESTROY, [this](WPARAM, LPARAM) {
    UnloadLibrary();
    if (g_hLoginPanel == m_hWnd) g_hLoginPanel = nullptr;
    return Default();
  });
}

// DestroyWindow reaches the WM_DESTROY handler, which unloads the library; the second
// UnloadLibrary then finds a null handle, and it unloads only when the window never existed.
CLoginPanelDlg::~CLoginPanelDlg() {
  if (m_hWnd != nullptr) DestroyWindow();
  UnloadLibrary();
}

// Create runs only once; later calls only move and resize the panel, and SWP_HIDEWINDOW leaves it
// hidden each time.
BOOL CLoginPanelDlg::CreateAt(int x, int y, int width, int height) {
  if (m_hWnd == nullptr && !Create()) return FALSE;
  return SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

BOOL CLoginPanelDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  // Published first, so the main window can reach the panel once it has initialised.
  g_hLoginPanel = m_hWnd;
  SetUpControls();
  // The panel starts logged out until the library reports state 0.
  ShowLoggedIn(false);
  LoadLoginLibrary();
  // Must follow LoadLoginLibrary, which fills the function pointers ConfigureLibrary tests.
  ConfigureLibrary();
  return TRUE;
}

void CLoginPanelDlg::PlaceControls() {
  MoveTo(m_btnLogin.m_hWnd, kLoginButton, Dpi());
  MoveTo(GetDlgItem(IDC_LOGIN_PICTURE), kUserPicture, Dpi());
  MoveTo(GetDlgItem(IDC_LOGIN_USER_TEXT), kUserText, Dpi());
  MoveTo(GetDlgItem(IDC_LOGIN_LOGOUT), kLogoutLink, Dpi());
  MoveTo(m_btnSignIn.m_hWnd, kSignInButton, Dpi());
}

// The buttons' pictures and the user's picture for the new DPI and every control at its place.
void CLoginPanelDlg::OnDpiChanged() {
  // The pictures are loaded again so that they match the new DPI.
  m_btnLogin.SetImage(IDB_LOGIN, "PNG", 4, TRUE);
  m_btnSignIn.SetImage(IDB_SIGN_IN, "PNG", 4, TRUE);
  m_userPicture.SetDpi(Dpi());
  PlaceControls();
}

void CLoginPanelDlg::SetUpControls() {
  m_btnLogin.SubclassDlgItem(IDC_LOGIN_BUTTON, this);
  m_btnLogin.SetImage(IDB_LOGIN, "PNG", 4, TRUE);
  m_btnLogin.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  m_btnSignIn.SubclassDlgItem(IDC_LOGIN_SIGN_IN, this);
  m_btnSignIn.SetImage(IDB_SIGN_IN, "PNG", 4, TRUE);
  m_btnSignIn.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  PlaceControls();
  // The captions are cleared so that only the button pictures show.
  m_btnLogin.SetWindowText("");
  m_btnSignIn.SetWindowText("");
  m_logoutLink.SubclassDlgItem(IDC_LOGIN_LOGOUT, this);
  // The link sends WM_COMMAND to this dialog, where the handler bound in the constructor calls
  // LogOut.
  m_logoutLink.SetMode(CHyperlink::kSendCommand);
  m_logoutLink.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  m_logoutLink.SetUnderline(true, true);
  m_logoutLink.SetColors(kLogoutColor, kLogoutColor, kLogoutColor);
  m_userPicture.SubclassDlgItem(IDC_LOGIN_PICTURE, this);
  m_userPicture.SetDpi(Dpi());
  // The picture is drawn only if the resource loaded.
  if (m_userPicture.LoadFromResource(IDG_USER, "GIFTYPE")) m_userPicture.Draw();
}

// Logged out: "立即登录" alone; logged in: the user's picture, text and "[注销]".
void CLoginPanelDlg::ShowLoggedIn(bool loggedIn) {
  m_btnLogin.ShowWindow(loggedIn ? SW_HIDE : SW_SHOW);
  for (UINT id : {IDC_LOGIN_PICTURE, IDC_LOGIN_USER_TEXT, IDC_LOGIN_LOGOUT}) {
    ::ShowWindow(GetDlgItem(static_cast<int>(id)), loggedIn ? SW_SHOW : SW_HIDE);
  }
  Invalidate();
}

// Login.dll from the executable's folder and its fourteen exports; a missing one stays null.
void CLoginPanelDlg::LoadLoginLibrary() {
  m_hLoginLibrary = static_cast<HMODULE>(platform::LoadLibraryBesideExecutable(kLoginLibrary));
  if (m_hLoginLibrary == nullptr) return;
  Resolve(m_hLoginLibrary, m_pfnCreateLoginModule, "CreateLoginModule");
  Resolve(m_hLoginLibrary, m_pfnSetLoginModulePos, "SetLoginModulePos");
  Resolve(m_hLoginLibrary, m_pfnDestroyLoginModule, "DestroyLoginModule");
  Resolve(m_hLoginLibrary, m_pfnSetMainWndAndMsgForEx, "SetMainWndAndMsgForEx");
  Resolve(m_hLoginLibrary, m_pfnSetBitmapResource, "SetBitmapResource");
  Resolve(m_hLoginLibrary, m_pfnSetFrameTextColor, "SetFrameTextColor");
  Resolve(m_hLoginLibrary, m_pfnSetLoginDlgTextColor, "SetLoginDlgTextColor");
  Resolve(m_hLoginLibrary, m_pfnSetLoginDlgCloseBtnPos, "SetLoginDlgCloseBtnPos");
  Resolve(m_hLoginLibrary, m_pfnDomodalLoginDlg, "DomodalLoginDlg");
  Resolve(m_hLoginLibrary, m_pfnSetLoginUrl, "SetLoginUrl");
  Resolve(m_hLoginLibrary, m_pfnUserLogout, "UserLogout");
  Resolve(m_hLoginLibrary, m_pfnSetLoginEncryptKey, "SetLoginEncryptKey");
  Resolve(m_hLoginLibrary, m_pfnSetLoginDlgCaptionHeight, "SetLoginDlgCaptionHeight");
  Resolve(m_hLoginLibrary, m_pfnGetLoginUserName, "GetLoginUserName");
}

// The configuration calls in their order; a missing export's call is skipped.
void CLoginPanelDlg::ConfigureLibrary() {
  if (m_hLoginLibrary == nullptr) return;
  HandBitmaps();
  const std::string path = LoadText(IDS_LOGIN_PATH);
  const std::string host = LoadText(IDS_LOGIN_HOST);
  const std::string key = LoadText(IDS_LOGIN_KEY);
  if (m_pfnSetLoginUrl != nullptr) m_pfnSetLoginUrl(path.c_str(), host.c_str());
  if (m_pfnSetFrameTextColor != nullptr) m_pfnSetFrameTextColor(kFrameTextColor, kFrameTextColor, kFrameTextColor);
  if (m_pfnSetLoginDlgTextColor != nullptr) {
    const COLORREF* c = kLoginDlgTextColors;
    m_pfnSetLoginDlgTextColor(c[0], c[1], c[2], c[3], c[4]);
  }
  if (m_pfnSetLoginEncryptKey != nullptr) m_pfnSetLoginEncryptKey(key.c_str());
  if (m_pfnSetLoginDlgCaptionHeight != nullptr) {
    for (int height : kCaptionHeights) m_pfnSetLoginDlgCaptionHeight(height);
  }
  // This window and message are registered before the module is created, so the library's reports
  // reach OnLoginState.
  if (m_pfnSetMainWndAndMsgForEx != nullptr) m_pfnSetMainWndAndMsgForEx(m_hWnd, WM_LOGIN_STATE);
  if (m_pfnCreateLoginModule != nullptr) m_pfnCreateLoginModule(m_hWnd);
  if (m_pfnSetLoginModulePos != nullptr) m_pfnSetLoginModulePos(kModuleRect);
}

// The dialog picture, the caption button and the close button, destroyed right after the call.
void CLoginPanelDlg::HandBitmaps() {
  if (m_pfnSetBitmapResource == nullptr) return;
  const SkinPicture background = LoadSkinImage(IDB_DIALOG, "PNG");
  const SkinPicture button = LoadSkinImage(IDB_BUTTON, "PNG");
  const SkinPicture close = LoadSkinImage(IDB_DIALOG_CLOSE, "PNG");
  // The three SkinPicture objects are released when this function returns, so the library gets
  // pointers that are valid only during this call.
  m_pfnSetBitmapResource(background.get(), button.get(), close.get(), nullptr);
}

LRESULT CLoginPanelDlg::OnLoginState(WPARAM state, LPARAM account) {
  CWinApp* app = AfxGetApp();
  // Every state, including states other than 0 and 1, is forwarded to the main window before it is
  // handled here.
  if (app != nullptr && app->m_pMainWnd != nullptr) app->m_pMainWnd->PostMessage(WM_LOGIN_STATE, state, account);
  if (state == 0) {
    LoginNameText name{};
    if (m_pfnGetLoginUserName != nullptr) m_pfnGetLoginUserName(&name);
    // Forces a terminator, so a name that fills the whole buffer still ends inside it.
    name.text[kLoginNameCapacity - 1] = '\0';
    m_strLoginName = name.text;
    m_strDisplayName = LoginDisplayName(name.text);
    SetDlgItemTextA(m_hWnd, IDC_LOGIN_USER_TEXT, m_strDisplayName.c_str());
    ShowLoggedIn(true);
  } else if (state == 1) {
    m_strDisplayName.clear();
    m_strLoginName.clear();
    ShowLoggedIn(false);
  }
  return 0;
}

void CLoginPanelDlg::OpenLoginDialog() {
  if (m_hLoginLibrary != nullptr && m_pfnDomodalLoginDlg != nullptr) m_pfnDomodalLoginDlg();
}

void CLoginPanelDlg::LogOut() {
  if (m_hLoginLibrary != nullptr && m_pfnUserLogout != nullptr) m_pfnUserLogout();
}

void CLoginPanelDlg::UnloadLibrary() {
  if (m_hLoginLibrary == nullptr) return;
  // A non-empty display name means someone is logged in, so that user is logged out first.
  if (!m_strDisplayName.empty() && m_pfnUserLogout != nullptr) m_pfnUserLogout();
  // The module is destroyed before FreeLibrary because its code is in the library; nulling the
  // handle makes a repeat call do nothing.
  if (m_pfnDestroyLoginModule != nullptr) m_pfnDestroyLoginModule();
  FreeLibrary(m_hLoginLibrary);
  m_hLoginLibrary = nullptr;
}
