// The login library's exports: the tool configures it, hosts its module, opens its login dialog
// and logs out through them; the library reports every login and logout to the window it was given.
#include "companions/login/login_exports.h"

#include "companions/login/login_dlg.h"
#include "companions/login/login_state.h"
#include "ui/framework/win_app.h"

#define LOGIN_EXPORT extern "C" __declspec(dllexport)

namespace {

// The library's resources (dialog, texts, pictures) are its own module's.
CWinApp g_loginApp;

LoginState g_state;
HWND g_hReportWindow = nullptr;
UINT g_nReportMessage = 0;
HWND g_hModule = nullptr;

void Report(const LoginReport& report) {
  if (g_hReportWindow != nullptr) PostMessageA(g_hReportWindow, g_nReportMessage, report.state, report.account);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_loginApp.m_hInstance = instance;
  return TRUE;
}

// The module: a hidden child window of the host that keeps the library's place in it.
LOGIN_EXPORT void __cdecl CreateLoginModule(HWND parent) {
  if (g_hModule != nullptr || parent == nullptr) return;
  g_hModule = CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 0, 0, parent, nullptr, g_loginApp.m_hInstance, nullptr);
}

LOGIN_EXPORT void __cdecl SetLoginModulePos(LoginModuleRect rect) {
  if (g_hModule == nullptr) return;
  SetWindowPos(g_hModule, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

LOGIN_EXPORT void __cdecl DestroyLoginModule() {
  if (g_hModule != nullptr && IsWindow(g_hModule)) DestroyWindow(g_hModule);
  g_hModule = nullptr;
}

LOGIN_EXPORT void __cdecl SetMainWndAndMsgForEx(HWND window, UINT message) {
  g_hReportWindow = window;
  g_nReportMessage = message;
}

// The dialog is drawn with the tool's pictures from the library's own resources: nothing to keep.
LOGIN_EXPORT void __cdecl SetBitmapResource(Gdiplus::Bitmap*, Gdiplus::Bitmap*, Gdiplus::Bitmap*, Gdiplus::Bitmap*) {}

// The library's dialog keeps the tool's own look: colours and caption heights are accepted as given.
LOGIN_EXPORT void __cdecl SetFrameTextColor(COLORREF, COLORREF, COLORREF) {}
LOGIN_EXPORT void __cdecl SetLoginDlgTextColor(COLORREF, COLORREF, COLORREF, COLORREF, COLORREF) {}
LOGIN_EXPORT void __cdecl SetLoginDlgCloseBtnPos(int, int) {}
LOGIN_EXPORT void __cdecl SetLoginDlgCaptionHeight(int) {}

LOGIN_EXPORT void __cdecl SetLoginUrl(const char* path, const char* host) { g_state.SetUrl(path, host); }

LOGIN_EXPORT void __cdecl SetLoginEncryptKey(const char* key) { g_state.SetKey(key); }

// Runs the login dialog over the host's top-level window; a good login is reported.
LOGIN_EXPORT void __cdecl DomodalLoginDlg() {
  CWnd owner;
  owner.m_hWnd = g_hModule != nullptr ? GetAncestor(g_hModule, GA_ROOT) : nullptr;
  CLoginDlg dialog(owner.m_hWnd != nullptr ? &owner : nullptr, g_state, Report);
  dialog.DoModal();
  owner.m_hWnd = nullptr;
}

LOGIN_EXPORT void __cdecl UserLogout() { Report(g_state.Logout()); }

LOGIN_EXPORT void __cdecl GetLoginUserName(LoginNameText* name) {
  if (name != nullptr) g_state.CopyUserName(name->text, sizeof name->text);
}
