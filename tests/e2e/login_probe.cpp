// A stand-in login library for the panel's tests: every call is appended as one line to
// login-calls.txt beside it; the login dialog reports a login of account 4242 at once, whose name
// is 16 characters long; the logout reports itself unless LOGIN_PROBE_SILENT_LOGOUT is set.
#include <windows.h>
#include <gdiplus.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "companions/login/login_exports.h"

// extern "C" keeps the exported names unmangled, so the panel can look each function up by its
// plain name.
#define PROBE_EXPORT extern "C" __declspec(dllexport)

namespace {

// Both report fields stay null and 0 until SetMainWndAndMsgForEx runs, so that call must come
// before DomodalLoginDlg and UserLogout for their reports to reach the panel.
HWND g_hReportWindow = nullptr;
UINT g_nReportMessage = 0;
// Set in DllMain so that Record writes beside this library rather than beside the executable that
// loaded it.
HMODULE g_hSelf = nullptr;

void Record(const std::string& line) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(g_hSelf, path, MAX_PATH);
  std::string file = path;
  // The directory is kept up to and including its last backslash, e.g. "C:\t\login.dll" gives
  // "C:\t\login-calls.txt"; with no backslash, npos + 1 wraps to 0 and only the bare file name is
  // left.
  file = file.substr(0, file.rfind('\\') + 1) + "login-calls.txt";
  // The temporary stream is closed at the end of the statement, so each line is on disk before the
  // call returns; binary mode writes "\n" without a carriage return.
  std::ofstream(file, std::ios::binary | std::ios::app) << line << "\n";
}

std::string Hex(unsigned value) {
  char text[16];
  // Uppercase hex without leading zeros, e.g. 0x00FF8000 gives "FF8000" and 0 gives "0".
  std::snprintf(text, sizeof text, "%X", value);
  return text;
}

// The window as the test names it: "panel" for the window that holds the "立即登录" button.
std::string WindowName(HWND window) { return GetDlgItem(window, 1034) != nullptr ? "panel" : "other"; }

std::string Size(Gdiplus::Bitmap* bitmap) {
  if (bitmap == nullptr) return "null";
  return std::to_string(bitmap->GetWidth()) + "x" + std::to_string(bitmap->GetHeight());
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_hSelf = instance;
  return TRUE;
}

PROBE_EXPORT void __cdecl CreateLoginModule(HWND parent) { Record("CreateLoginModule " + WindowName(parent)); }
PROBE_EXPORT void __cdecl SetLoginModulePos(LoginModuleRect r) {
  Record("SetLoginModulePos " + std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) +
         " " + std::to_string(r.bottom));
}
PROBE_EXPORT void __cdecl DestroyLoginModule() { Record("DestroyLoginModule"); }
PROBE_EXPORT void __cdecl SetMainWndAndMsgForEx(HWND window, UINT message) {
  g_hReportWindow = window;
  g_nReportMessage = message;
  Record("SetMainWndAndMsgForEx " + WindowName(window) + " " + std::to_string(message));
}
PROBE_EXPORT void __cdecl SetBitmapResource(Gdiplus::Bitmap* a, Gdiplus::Bitmap* b, Gdiplus::Bitmap* c,
                                            Gdiplus::Bitmap* d) {
  Record("SetBitmapResource " + Size(a) + " " + Size(b) + " " + Size(c) + " " + Size(d));
}
PROBE_EXPORT void __cdecl SetFrameTextColor(COLORREF a, COLORREF b, COLORREF c) {
  Record("SetFrameTextColor " + Hex(a) + " " + Hex(b) + " " + Hex(c));
}
PROBE_EXPORT void __cdecl SetLoginDlgTextColor(COLORREF a, COLORREF b, COLORREF c, COLORREF d, COLORREF e) {
  Record("SetLoginDlgTextColor " + Hex(a) + " " + Hex(b) + " " + Hex(c) + " " + Hex(d) + " " + Hex(e));
}
PROBE_EXPORT void __cdecl SetLoginDlgCloseBtnPos(int, int) { Record("SetLoginDlgCloseBtnPos"); }
PROBE_EXPORT void __cdecl DomodalLoginDlg() {
  Record("DomodalLoginDlg");
  // wParam 0 with lParam 4242 is the login report; UserLogout's report uses wParam 1 and lParam 0.
  PostMessageA(g_hReportWindow, g_nReportMessage, 0, 4242);
}
PROBE_EXPORT void __cdecl SetLoginUrl(const char* path, const char* host) {
  Record(std::string("SetLoginUrl ") + path + " " + host);
}
PROBE_EXPORT void __cdecl UserLogout() {
  Record("UserLogout");
  // The variable is read on every call, so a test can set it just before the logout.
  if (std::getenv("LOGIN_PROBE_SILENT_LOGOUT") == nullptr) PostMessageA(g_hReportWindow, g_nReportMessage, 1, 0);
}
PROBE_EXPORT void __cdecl SetLoginEncryptKey(const char* key) { Record(std::string("SetLoginEncryptKey ") + key); }
PROBE_EXPORT void __cdecl SetLoginDlgCaptionHeight(int height) {
  Record("SetLoginDlgCaptionHeight " + std::to_string(height));
}
PROBE_EXPORT void __cdecl GetLoginUserName(LoginNameText* name) {
  Record("GetLoginUserName");
  // Writes 16 characters plus the terminator, so name->text must hold at least 17 chars.
  std::strcpy(name->text, "ABCDEFGHIJKLMNOP");
}
