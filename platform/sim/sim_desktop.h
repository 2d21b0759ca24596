#pragma once
// An in-memory desktop: at most one game window with a client framebuffer, one window of
// another program, the foreground window, the cursor, a clipboard and a log of every
// synthetic input, stamped with the time of the time port it is given. At a display scaling
// above 100 % it scales rectangles and the cursor between what each thread and each window see.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/game_desktop.h"
#include "platform/sim/input_log.h"
#include "platform/time.h"

namespace platform::sim {

// How a game handles display scaling. An aware game draws in real pixels. One that is not
// draws as at 100 % and the system enlarges its picture on the screen: its device context keeps
// the unscaled picture and an aware thread sees its rectangles scaled up.
enum class GameDpi { kAware, kUnaware };

class SimDesktop final : public GameDesktop {
 public:
  explicit SimDesktop(Time& time);

  // Opens the game window (closing one that was open) with a black client area; the new
  // window gets a handle no earlier window had. Its rectangle and client size are as the game
  // itself sees them.
  WindowHandle OpenGameWindow(const char* className, const Rect& outer, int clientWidth, int clientHeight,
                              GameDpi dpi = GameDpi::kAware);
  void CloseGameWindow();
  WindowHandle GameWindow() const;
  // A window of another program, always there.
  static constexpr WindowHandle kOtherWindow = static_cast<WindowHandle>(0x2002);

  void SetForeground(WindowHandle window);
  void SetMinimized(bool minimized);
  void SetVersion(const VersionRecord& version);
  // Display scaling in percent (100 by default). A thread sees a window's rectangles in its own
  // units: real pixels while it has an aware game's awareness, pixels as at 100 % otherwise (a
  // thread starts unaware); pixels stay where the game drew them. The cursor is kept and logged in
  // real pixels and each thread gives and reads it in its own units.
  void SetDisplayScale(int percent);
  // While not 0, device contexts cannot be had and the last error is this code.
  void FailDeviceContexts(unsigned error);
  // While busy another program holds the clipboard and opening it fails.
  void SetClipboardBusy(bool busy);
  // Plain text alone on the clipboard; the plain text it holds (empty without one).
  void SetClipboardContents(const std::string& text);
  std::string ClipboardContents() const;
  // Every format with its bytes, as another program would leave them (no derived forms).
  void SetClipboardFormats(std::map<unsigned, std::string> formats);
  std::map<unsigned, std::string> ClipboardFormatsHeld() const;

  // Client pixels, rows top to bottom, each 0x00RRGGBB (bytes blue, green, red, zero);
  // a buffer of another size than the client area is ignored.
  void SetFramebuffer(const std::vector<std::uint32_t>& pixels);
  void SetPixel(int x, int y, Color color);

  std::vector<InputEvent> Log() const;
  // The log as lines of Describe.
  std::vector<std::string> LogLines() const;
  void ClearLog();
  int OpenDeviceContexts() const;

  WindowHandle FindWindowByClass(const char* className) override;
  WindowHandle ForegroundWindow() override;
  bool IsWindowValid(WindowHandle window) override;
  bool IsMinimized(WindowHandle window) override;
  Rect WindowRect(WindowHandle window) override;
  Rect ClientRect(WindowHandle window) override;
  DeviceContext GetClientDC(WindowHandle window) override;
  void ReleaseClientDC(WindowHandle window, DeviceContext dc) override;
  unsigned LastError() override;
  Color ReadPixel(DeviceContext dc, int x, int y) override;
  bool CaptureClient(WindowHandle window, const Rect& area, std::vector<std::uint32_t>& pixels) override;
  unsigned ScanCode(unsigned vk) override;
  void SendKeyEvent(unsigned vk, unsigned scan, unsigned flags, std::uintptr_t extra) override;
  void SendKeyMessage(WindowHandle window, unsigned message, unsigned vk, std::intptr_t lParam) override;
  void SetCursorPosition(Point screen) override;
  Point CursorPosition() override;
  void SendMouseButton(unsigned flags) override;
  bool OpenClipboard(WindowHandle owner) override;
  std::vector<unsigned> ClipboardFormats() override;
  std::optional<std::string> ClipboardData(unsigned format) override;
  void EmptyClipboard() override;
  bool SetClipboardData(unsigned format, const std::string& bytes) override;
  void CloseClipboard() override;
  VersionRecord SystemVersion() override;
  std::uintptr_t EnterWindowDpiAwareness(WindowHandle window) override;
  void RestoreDpiAwareness(std::uintptr_t previous) override;
  DpiAwareness WindowDpiAwareness(WindowHandle window) override;
  int DisplayScalePercent() override;

 private:
  struct GameWindowState {
    WindowHandle handle = WindowHandle::kNone;
    std::string className;
    Rect outer;
    int clientWidth = 0;
    int clientHeight = 0;
    bool minimized = false;
    GameDpi dpi = GameDpi::kAware;
    std::vector<std::uint32_t> pixels;
  };

  bool IsGame(WindowHandle window) const;
  // The scaling in percent at which the calling thread sees the screen.
  int ThreadScale() const;
  // A rectangle of the game window, as the game sees it, as the calling thread sees it.
  Rect AsSeen(const Rect& ofGame) const;
  void Append(InputEvent event);

  Time& time_;
  mutable std::mutex mutex_;
  std::optional<GameWindowState> game_;
  std::uintptr_t nextHandle_ = 0x10010;
  WindowHandle foreground_ = kOtherWindow;
  std::map<std::uintptr_t, WindowHandle> deviceContexts_;
  std::uintptr_t nextDeviceContext_ = 0x5A000;
  Point cursor_;  // in real pixels
  bool clipboardBusy_ = false;
  bool clipboardOpen_ = false;
  std::map<unsigned, std::string> clipboard_;
  VersionRecord version_{kPlatformNt, 10, 0};
  int displayScale_ = 100;
  unsigned deviceContextError_ = 0;
  std::map<std::thread::id, std::uintptr_t> dpiAwareness_;
  std::vector<InputEvent> log_;
};

}  // namespace platform::sim
