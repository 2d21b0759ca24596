#pragma once
// The desktop as the automation sees the game: windows found by class, rectangles, pixels,
// one-shot captures, synthetic keys and mouse buttons, key messages and the text clipboard.
// Windows has the real one (SystemGameDesktop); tests use the simulated one of platform/sim.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

enum class WindowHandle : std::uintptr_t { kNone = 0 };
enum class DeviceContext : std::uintptr_t { kNone = 0 };

// Red in the low byte, green in the next, blue in the third.
using Color = std::uint32_t;
// What a pixel read answers for a pixel it cannot read.
constexpr Color kInvalidColor = 0xFFFFFFFF;

constexpr int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
constexpr int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
constexpr Color MakeColor(int r, int g, int b) {
  return static_cast<Color>(r & 0xFF) | static_cast<Color>(g & 0xFF) << 8 | static_cast<Color>(b & 0xFF) << 16;
}

// A colour as the game's pattern tables write it (0xBBGGRR): the same bytes as a Color.
constexpr Color ColorOfPattern(int patternColor) { return static_cast<Color>(patternColor) & 0xFFFFFF; }

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const Rect&) const = default;
};

// Platform identifier and version numbers of the running system.
struct VersionRecord {
  unsigned platformId = 0;
  unsigned major = 0;
  unsigned minor = 0;
};
constexpr unsigned kPlatformNt = 2;

// How a window's program handles display scaling.
enum class DpiAwareness { kUnknown, kUnaware, kSystem, kPerMonitor };

// Synthetic key event flags.
constexpr unsigned kKeyEventExtended = 0x1;
constexpr unsigned kKeyEventUp = 0x2;

// Key messages.
constexpr unsigned kWmKeyDown = 0x0100;
constexpr unsigned kWmKeyUp = 0x0101;
constexpr unsigned kWmSysKeyDown = 0x0104;
constexpr unsigned kWmSysKeyUp = 0x0105;

// Mouse button event flags; with the absolute flag and no move flag the click lands at the cursor.
constexpr unsigned kMouseLeftDown = 0x0002;
constexpr unsigned kMouseLeftUp = 0x0004;
constexpr unsigned kMouseAbsolute = 0x8000;

// Clipboard formats the tool reads or writes, and those the system derives from them.
constexpr unsigned kClipboardText = 1;  // system code page, ends with a zero byte
constexpr unsigned kClipboardBitmap = 2;
constexpr unsigned kClipboardOemText = 7;
constexpr unsigned kClipboardDib = 8;
constexpr unsigned kClipboardPalette = 9;
constexpr unsigned kClipboardUnicodeText = 13;  // UTF-16, ends with a zero character
constexpr unsigned kClipboardLocale = 16;
constexpr unsigned kClipboardDibV5 = 17;

class GameDesktop {
 public:
  virtual ~GameDesktop() = default;

  // The top-level window of that class, or none.
  virtual WindowHandle FindWindowByClass(const char* className) = 0;
  // The window that has the keyboard, or none.
  virtual WindowHandle ForegroundWindow() = 0;
  virtual bool IsWindowValid(WindowHandle window) = 0;
  virtual bool IsMinimized(WindowHandle window) = 0;
  // Outer rectangle in screen coordinates; all zero for a window that does not exist.
  virtual Rect WindowRect(WindowHandle window) = 0;
  // Client rectangle: (0, 0, width, height).
  virtual Rect ClientRect(WindowHandle window) = 0;

  // A device context whose origin is the client area's top-left corner; none on failure.
  virtual DeviceContext GetClientDC(WindowHandle window) = 0;
  virtual void ReleaseClientDC(WindowHandle window, DeviceContext dc) = 0;
  // The system's error code of this thread's last failed call (GetLastError).
  virtual unsigned LastError() = 0;
  // kInvalidColor for a pixel outside what the device context can show.
  virtual Color ReadPixel(DeviceContext dc, int x, int y) = 0;
  // One block copy of a non-empty client rectangle: rows top to bottom, each pixel 32 bits with
  // the bytes blue, green, red and an ignored fourth. Parts outside the client area hold
  // whatever the copy delivers. False when the copy cannot be made.
  virtual bool CaptureClient(WindowHandle window, const Rect& area, std::vector<std::uint32_t>& pixels) = 0;

  // The hardware scan code of a virtual key; 0 when it has none.
  virtual unsigned ScanCode(unsigned vk) = 0;
  // A synthetic key event to the foreground window, marked as injected.
  virtual void SendKeyEvent(unsigned vk, unsigned scan, unsigned flags, std::uintptr_t extra) = 0;
  // A key message sent straight to a window; returns when the window has handled it.
  virtual void SendKeyMessage(WindowHandle window, unsigned message, unsigned vk, std::intptr_t lParam) = 0;

  virtual void SetCursorPosition(Point screen) = 0;
  virtual Point CursorPosition() = 0;
  virtual void SendMouseButton(unsigned flags) = 0;

  // The clipboard. Open before any other clipboard call.
  virtual bool OpenClipboard(WindowHandle owner) = 0;
  // The formats it holds, as the system lists them (with the forms it derives from each).
  virtual std::vector<unsigned> ClipboardFormats() = 0;
  // The bytes of a format kept in memory (texts, pictures); nothing when absent or kept otherwise.
  virtual std::optional<std::string> ClipboardData(unsigned format) = 0;
  virtual void EmptyClipboard() = 0;
  // Puts the bytes on the clipboard as that format; false when the system refuses them.
  virtual bool SetClipboardData(unsigned format, const std::string& bytes) = 0;
  virtual void CloseClipboard() = 0;

  virtual VersionRecord SystemVersion() = 0;

  // Gives the calling thread that window's own DPI awareness (for this thread only), so that the
  // window's rectangles come in the units its device context draws in at any display scaling,
  // whether or not the program of the window is DPI aware. Answers what RestoreDpiAwareness needs
  // to put the thread's earlier awareness back; 0 when nothing changed (a window that is gone, a
  // system without per-thread awareness).
  virtual std::uintptr_t EnterWindowDpiAwareness(WindowHandle window) = 0;
  virtual void RestoreDpiAwareness(std::uintptr_t previous) = 0;
  // How the window's program handles display scaling; unknown for a window that is gone or a
  // system that cannot tell.
  virtual DpiAwareness WindowDpiAwareness(WindowHandle window) = 0;
  // The scaling of the screen in percent; 100 when the system cannot tell.
  virtual int DisplayScalePercent() = 0;
};

#if defined(_WIN32)
// The real desktop of this session.
GameDesktop& SystemGameDesktop();
#endif

}  // namespace platform
