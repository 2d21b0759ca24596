#pragma once
// The login library (Login.dll) as the tool calls it: its fourteen exports, by name and type.
// Every export uses the C calling convention; texts are zero-ended ANSI texts.
#include <windows.h>

#include <cstddef>

namespace Gdiplus {
class Bitmap;
}

constexpr const char* kLoginLibrary = "Login.dll";

// The text object GetLoginUserName fills: the user's name, zero-ended, cut to fit.
constexpr std::size_t kLoginNameCapacity = 256;
struct LoginNameText {
  char text[kLoginNameCapacity];
};

// Four 32-bit integers, passed by value.
struct LoginModuleRect {
  int left, top, right, bottom;
};

extern "C" {
typedef void(__cdecl* CreateLoginModuleFunction)(HWND parent);
typedef void(__cdecl* SetLoginModulePosFunction)(LoginModuleRect rect);
typedef void(__cdecl* DestroyLoginModuleFunction)();
typedef void(__cdecl* SetMainWndAndMsgForExFunction)(HWND window, UINT message);
// The library copies what it needs: the caller destroys the bitmaps after the call.
typedef void(__cdecl* SetBitmapResourceFunction)(Gdiplus::Bitmap* background, Gdiplus::Bitmap* button,
                                                 Gdiplus::Bitmap* close, Gdiplus::Bitmap* extra);
typedef void(__cdecl* SetFrameTextColorFunction)(COLORREF first, COLORREF second, COLORREF third);
typedef void(__cdecl* SetLoginDlgTextColorFunction)(COLORREF first, COLORREF second, COLORREF third, COLORREF fourth,
                                                    COLORREF fifth);
typedef void(__cdecl* SetLoginDlgCloseBtnPosFunction)(int x, int y);
typedef void(__cdecl* DomodalLoginDlgFunction)();
typedef void(__cdecl* SetLoginUrlFunction)(const char* path, const char* host);
typedef void(__cdecl* UserLogoutFunction)();
typedef void(__cdecl* SetLoginEncryptKeyFunction)(const char* key);
typedef void(__cdecl* SetLoginDlgCaptionHeightFunction)(int height);
typedef void(__cdecl* GetLoginUserNameFunction)(LoginNameText* name);
}
