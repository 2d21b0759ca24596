/*
 * Shows a frame saved by a previous start in a borderless, never-activated popup at that frame's
 * exact place, and captures and saves the main window's first frame for the next start. The
 * constructor reads and decodes the file, creates the window hidden, and keeps it only if the
 * window's measured setting and rectangle equal the frame's. WindowProc finds the object through
 * the window's user data and paints its bitmap. Close releases the window and bitmap but keeps
 * m_frame, and the saving thread from KeepFirstFrame must be joined by its caller.
 */
#include "app/win32/first_frame_splash.h"

#include <utility>
#include <vector>

#include "platform/files.h"
#include "platform/game_desktop.h"
#include "platform/output_file.h"
#include "ui/skin/window_dpi.h"
#include "ui/skin/window_shape.h"

namespace {

constexpr char kSplashClass[] = "TavrixFirstFrame";
// Far above any frame's file (a 4K screen's whole picture packs into less).
constexpr DWORD kLargestFile = 64 * 1024 * 1024;

// Returns the whole file, or empty when it cannot be opened, is empty, exceeds kLargestFile or is
// read short; the cap also keeps the DWORD cast in ReadFile exact.
std::vector<std::uint8_t> FileBytes(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::vector<std::uint8_t> bytes;
  LARGE_INTEGER size{};
  DWORD read = 0;
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart <= kLargestFile) {
    bytes.resize(static_cast<std::size_t>(size.QuadPart));
    if (!ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()) {
      bytes.clear();
    }
  }
  CloseHandle(file);
  return bytes;
}

platform::Rect RectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Rows top down, 32 bits a pixel, as the screen takes them.
HBITMAP PictureOf(const FirstFrame& frame) {
  // CreateBitmap reads Width × Height 32-bit values from pixels, so the decoded vector must hold
  // at least that many.
  return CreateBitmap(frame.window.Width(), frame.window.Height(), 1, 32, frame.pixels.data());
}

void RegisterSplashClass(WNDPROC procedure) {
  WNDCLASSA windowClass{};
  if (GetClassInfoA(GetModuleHandleA(nullptr), kSplashClass, &windowClass)) return;
  // The class is registered once per process and sets no background brush, so nothing paints the
  // window before WM_PAINT does.
  windowClass.lpfnWndProc = procedure;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.lpszClassName = kSplashClass;
  RegisterClassA(&windowClass);
}

}  // namespace

FirstFrameSetting SettingOf(HWND window, const std::string& version, const std::string& switches) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // The nearest monitor's work area is part of the setting, so a changed taskbar or monitor makes
  // a saved frame stop matching.
  GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return {version, switches, WindowDpi(window), RectOf(monitor.rcWork)};
}

// Made hidden at the frame's place, it learns that place's DPI and monitor; shown only when they
// are the frame's. Never activated: the main window takes the focus as before.
FirstFrameSplash::FirstFrameSplash(const std::string& path, const std::string& version, const std::string& switches) {
  const std::vector<std::uint8_t> bytes = FileBytes(path);
  if (bytes.empty()) return;
  m_frame = DecodeFirstFrame(bytes);
  if (!m_frame) return;
  RegisterSplashClass(WindowProc);
  const platform::Rect& r = m_frame->window;
  // The window is created at the frame's rectangle but not shown, so Suits can read the place and
  // DPI it actually got; passing this lets WindowProc reach the object.
  m_hWnd = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kSplashClass, "", WS_POPUP, r.left, r.top, r.Width(),
                           r.Height(), nullptr, nullptr, GetModuleHandleA(nullptr), this);
  if (m_hWnd == nullptr) return;
  m_hPicture = PictureOf(*m_frame);
  // A failed bitmap or a mismatch destroys the window again, but m_frame stays, so Frame() still
  // returns the held frame for comparison.
  if (m_hPicture == nullptr || !Suits(m_hWnd, version, switches)) {
    Close();
    return;
  }
  ApplyWindowShape(m_hWnd, CornerRegion(r.Width(), r.Height(), m_frame->corners));
  ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  UpdateWindow(m_hWnd);
}

bool FirstFrameSplash::Suits(HWND window, const std::string& version, const std::string& switches) const {
  RECT placed{};
  GetWindowRect(window, &placed);
  // The whole setting and the exact rectangle must both be equal, so a window the system shifted
  // or resized fails.
  return SettingOf(window, version, switches) == m_frame->setting && RectOf(placed) == m_frame->window;
}

void FirstFrameSplash::Close() {
  // std::exchange nulls each member before releasing it, so a second Close, such as the
  // destructor's, does nothing.
  if (m_hWnd != nullptr) DestroyWindow(std::exchange(m_hWnd, nullptr));
  if (m_hPicture != nullptr) DeleteObject(std::exchange(m_hPicture, nullptr));
}

LRESULT CALLBACK FirstFrameSplash::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find null user data, which is why WM_PAINT tests
  // splash for null.
  if (message == WM_NCCREATE) {
    SetWindowLongPtrA(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
  }
  auto* splash = reinterpret_cast<FirstFrameSplash*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  switch (message) {
    case WM_ERASEBKGND:
      return TRUE;
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    case WM_CLOSE:
      return 0;  // it goes with the main window's first frame, not before
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC hdc = BeginPaint(window, &paint);
      if (splash != nullptr && splash->m_hPicture != nullptr) {
        HDC picture = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(picture, splash->m_hPicture);
        BitBlt(hdc, 0, 0, splash->m_frame->window.Width(), splash->m_frame->window.Height(), picture, 0, 0, SRCCOPY);
        SelectObject(picture, old);
        DeleteDC(picture);
      }
      EndPaint(window, &paint);
      return 0;
    }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

// The main window is all client area: its client is the whole window.
FirstFrame CaptureFirstFrame(HWND window, const FirstFrameSetting& setting, const std::array<int, 4>& corners) {
  FirstFrame frame;
  frame.setting = setting;
  frame.corners = corners;
  platform::GameDesktop& desktop = platform::SystemGameDesktop();
  const auto handle = static_cast<platform::WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
  frame.window = desktop.WindowRect(handle);
  const platform::Rect whole{0, 0, frame.window.Width(), frame.window.Height()};
  if (!desktop.CaptureClient(handle, whole, frame.pixels)) frame.pixels.clear();
  // Keeps only the low 24 bits of each pixel, so the top byte is always zero in what is compared
  // and saved.
  for (std::uint32_t& pixel : frame.pixels) pixel &= 0xFFFFFF;
  return frame;
}

std::thread KeepFirstFrame(FirstFrame frame, std::optional<FirstFrame> held, std::string path) {
  return std::thread([frame = std::move(frame), held = std::move(held), path = std::move(path)] {
    if (frame.pixels.empty() || (held && SameFirstFrame(frame, *held))) return;
    const std::string bytes = EncodeFirstFrame(frame);
    if (bytes.empty()) return;
    // Writing to a side file and renaming it over the path means a failed step leaves the previous
    // file whole; the side file is then removed.
    const std::string written = path + ".new";
    if (!platform::WriteWholeFile(written, bytes) || !platform::RenameFile(written, path)) {
      platform::RemoveFile(written);
    }
  });
}
