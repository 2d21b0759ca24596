#include <windows.h>

#include <cstring>

#include "platform/game_desktop.h"

namespace platform {
namespace {

HWND AsHwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }
WindowHandle AsHandle(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window)); }
HDC AsHdc(DeviceContext dc) { return reinterpret_cast<HDC>(static_cast<std::uintptr_t>(dc)); }

// The clipboard's texts and device-independent pictures: plain bytes in global memory.
bool IsGlobalMemoryFormat(unsigned format) {
  for (const unsigned memory :
       {kClipboardText, kClipboardOemText, kClipboardUnicodeText, kClipboardLocale, kClipboardDib, kClipboardDibV5}) {
    if (format == memory) return true;
  }
  return false;
}

// The DPI awareness functions of threads and windows, where the system has them.
using SetThreadDpiAwarenessContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
using GetWindowDpiAwarenessContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
using GetAwarenessFromDpiAwarenessContextFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
using GetDpiForSystemFn = UINT(WINAPI*)();

// The DPI of a screen at 100 % scaling.
constexpr UINT kDefaultDpi = 96;

template <typename Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), name)));
}

SetThreadDpiAwarenessContextFn SetThreadAwareness() {
  static const auto function = User32Function<SetThreadDpiAwarenessContextFn>("SetThreadDpiAwarenessContext");
  return function;
}

GetWindowDpiAwarenessContextFn WindowAwareness() {
  static const auto function = User32Function<GetWindowDpiAwarenessContextFn>("GetWindowDpiAwarenessContext");
  return function;
}

GetAwarenessFromDpiAwarenessContextFn AwarenessOf() {
  static const auto function =
      User32Function<GetAwarenessFromDpiAwarenessContextFn>("GetAwarenessFromDpiAwarenessContext");
  return function;
}

GetDpiForSystemFn SystemDpi() {
  static const auto function = User32Function<GetDpiForSystemFn>("GetDpiForSystem");
  return function;
}

// BitBlt of the area into a bitmap, then read back as 32-bit top-down rows.
bool CopyArea(HDC source, const Rect& area, std::vector<std::uint32_t>& pixels) {
  const int width = area.Width();
  const int height = area.Height();
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateCompatibleBitmap(source, width, height);
  bool copied = false;
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ previous = SelectObject(memory, bitmap);
    copied = BitBlt(memory, 0, 0, width, height, source, area.left, area.top, SRCCOPY) != FALSE;
    SelectObject(memory, previous);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    copied = copied &&
             GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS) == height;
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  return copied;
}

class Win32GameDesktop final : public GameDesktop {
 public:
  WindowHandle FindWindowByClass(const char* className) override { return AsHandle(FindWindowA(className, nullptr)); }
  WindowHandle ForegroundWindow() override { return AsHandle(GetForegroundWindow()); }
  bool IsWindowValid(WindowHandle window) override { return ::IsWindow(AsHwnd(window)) != FALSE; }
  bool IsMinimized(WindowHandle window) override { return IsIconic(AsHwnd(window)) != FALSE; }

  Rect WindowRect(WindowHandle window) override {
    RECT r{};
    if (!GetWindowRect(AsHwnd(window), &r)) return {};
    return {r.left, r.top, r.right, r.bottom};
  }
  Rect ClientRect(WindowHandle window) override {
    RECT r{};
    if (!GetClientRect(AsHwnd(window), &r)) return {};
    return {r.left, r.top, r.right, r.bottom};
  }

  DeviceContext GetClientDC(WindowHandle window) override {
    // A null window would give the screen's device context.
    if (window == WindowHandle::kNone) return DeviceContext::kNone;
    return static_cast<DeviceContext>(reinterpret_cast<std::uintptr_t>(GetDC(AsHwnd(window))));
  }
  void ReleaseClientDC(WindowHandle window, DeviceContext dc) override { ReleaseDC(AsHwnd(window), AsHdc(dc)); }
  unsigned LastError() override { return GetLastError(); }
  Color ReadPixel(DeviceContext dc, int x, int y) override { return GetPixel(AsHdc(dc), x, y); }

  bool CaptureClient(WindowHandle window, const Rect& area, std::vector<std::uint32_t>& pixels) override {
    if (area.Width() <= 0 || area.Height() <= 0) return false;
    HDC dc = AsHdc(GetClientDC(window));
    if (dc == nullptr) return false;
    const bool copied = CopyArea(dc, area, pixels);
    ReleaseDC(AsHwnd(window), dc);
    return copied;
  }

  unsigned ScanCode(unsigned vk) override { return MapVirtualKeyA(vk, MAPVK_VK_TO_VSC); }
  void SendKeyEvent(unsigned vk, unsigned scan, unsigned flags, std::uintptr_t extra) override {
    keybd_event(static_cast<BYTE>(vk), static_cast<BYTE>(scan), flags, extra);
  }
  void SendKeyMessage(WindowHandle window, unsigned message, unsigned vk, std::intptr_t lParam) override {
    SendMessageA(AsHwnd(window), message, vk, lParam);
  }

  void SetCursorPosition(Point screen) override { SetCursorPos(screen.x, screen.y); }
  Point CursorPosition() override {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
  }
  void SendMouseButton(unsigned flags) override { mouse_event(flags, 0, 0, 0, 0); }

  bool OpenClipboard(WindowHandle owner) override { return ::OpenClipboard(AsHwnd(owner)) != FALSE; }
  std::vector<unsigned> ClipboardFormats() override {
    std::vector<unsigned> formats;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
      formats.push_back(format);
    }
    return formats;
  }
  // Only formats kept in global memory are read; GetClipboardData hands other kinds of handle.
  std::optional<std::string> ClipboardData(unsigned format) override {
    if (!IsGlobalMemoryFormat(format)) return std::nullopt;
    HANDLE data = GetClipboardData(format);
    if (data == nullptr) return std::nullopt;
    const auto* locked = static_cast<const char*>(GlobalLock(data));
    if (locked == nullptr) return std::nullopt;
    std::string bytes(locked, GlobalSize(data));
    GlobalUnlock(data);
    return bytes;
  }
  void EmptyClipboard() override { ::EmptyClipboard(); }
  bool SetClipboardData(unsigned format, const std::string& bytes) override {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (block == nullptr) return false;
    if (auto* locked = static_cast<char*>(GlobalLock(block))) {
      std::memcpy(locked, bytes.data(), bytes.size());
      GlobalUnlock(block);
      if (::SetClipboardData(format, block) != nullptr) return true;
    }
    GlobalFree(block);
    return false;
  }
  void CloseClipboard() override { ::CloseClipboard(); }

  VersionRecord SystemVersion() override {
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    if (!GetVersionExA(&info)) return {};
#pragma GCC diagnostic pop
    return {info.dwPlatformId, info.dwMajorVersion, info.dwMinorVersion};
  }

  std::uintptr_t EnterWindowDpiAwareness(WindowHandle window) override {
    const SetThreadDpiAwarenessContextFn set = SetThreadAwareness();
    const GetWindowDpiAwarenessContextFn get = WindowAwareness();
    if (set == nullptr || get == nullptr) return 0;
    const DPI_AWARENESS_CONTEXT awareness = get(AsHwnd(window));
    if (awareness == nullptr) return 0;
    return reinterpret_cast<std::uintptr_t>(set(awareness));
  }
  void RestoreDpiAwareness(std::uintptr_t previous) override {
    const SetThreadDpiAwarenessContextFn set = SetThreadAwareness();
    if (set != nullptr && previous != 0) set(reinterpret_cast<DPI_AWARENESS_CONTEXT>(previous));
  }

  DpiAwareness WindowDpiAwareness(WindowHandle window) override {
    const GetWindowDpiAwarenessContextFn get = WindowAwareness();
    const GetAwarenessFromDpiAwarenessContextFn awarenessOf = AwarenessOf();
    if (get == nullptr || awarenessOf == nullptr) return DpiAwareness::kUnknown;
    const DPI_AWARENESS_CONTEXT context = get(AsHwnd(window));
    if (context == nullptr) return DpiAwareness::kUnknown;
    switch (awarenessOf(context)) {
      case DPI_AWARENESS_UNAWARE:
        return DpiAwareness::kUnaware;
      case DPI_AWARENESS_SYSTEM_AWARE:
        return DpiAwareness::kSystem;
      case DPI_AWARENESS_PER_MONITOR_AWARE:
        return DpiAwareness::kPerMonitor;
      default:
        return DpiAwareness::kUnknown;
    }
  }

  // The system's DPI as a system-aware thread sees it: an unaware one always sees 96.
  int DisplayScalePercent() override {
    const SetThreadDpiAwarenessContextFn set = SetThreadAwareness();
    const GetDpiForSystemFn systemDpi = SystemDpi();
    if (set == nullptr || systemDpi == nullptr) return 100;
    const DPI_AWARENESS_CONTEXT previous = set(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    const UINT dpi = systemDpi();
    if (previous != nullptr) set(previous);
    return dpi == 0 ? 100 : static_cast<int>((dpi * 100 + kDefaultDpi / 2) / kDefaultDpi);
  }
};

}  // namespace

GameDesktop& SystemGameDesktop() {
  static Win32GameDesktop desktop;
  return desktop;
}

}  // namespace platform
