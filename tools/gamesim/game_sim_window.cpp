/*
 * Hosts the simulated game as a real Win32 window. Run declares DPI awareness, registers the
 * class, creates the window and an edit child for the room-name field, then pumps messages.
 * Screens change through Apply, which is reached from three paths: WM_COPYDATA command text,
 * script steps released by a 15 ms timer, and the Escape-then-F5 sequence on the room screen.
 * Apply, key logging and resizing all call Redraw, which renders into pixels_ and forces a
 * synchronous paint; Paint only copies pixels_ to the window. Keys, clicks, pastes, focus,
 * activation and commands go to the optional log, stamped in milliseconds since construction.
 */
#include "tools/gamesim/game_sim_window.h"

#include <windowsx.h>

#include <cstdio>
#include <utility>

#include "automation/game_facts.h"
#include "automation/game_window.h"
#include "tools/gamesim/window_frame.h"

namespace {

constexpr UINT_PTR kScriptTimer = 1;
constexpr UINT kScriptTick = 15;

std::string Hex(std::uintptr_t value, int digits) {
  char text[24];
  // Output is zero-padded uppercase hex of at least `digits` places, and wider values print in
  // full. The 24-byte buffer holds "0x", 16 digits and the terminator.
  std::snprintf(text, sizeof text, "0x%0*llX", digits, static_cast<unsigned long long>(value));
  return text;
}

// Where a key message came from, as the window can tell.
const char* KeySource() {
  // A message sent from another thread is labelled "sent" before any input source is asked for. If
  // the source query fails or reports another origin, the message counts as "posted".
  if (InSendMessageEx(nullptr) & ISMEX_SEND) return "sent";
  INPUT_MESSAGE_SOURCE source{};
  if (GetCurrentInputMessageSource(&source)) {
    if (source.originId == IMO_HARDWARE) return "hardware";
    if (source.originId == IMO_INJECTED) return "injected";
    if (source.originId == IMO_SYSTEM) return "system";
  }
  return "posted";
}

std::string KeyName(WPARAM vk) {
  switch (vk) {
    case game::kVkUp:
      return "UP";
    case game::kVkDown:
      return "DOWN";
    case game::kVkLeft:
      return "LEFT";
    case game::kVkRight:
      return "RIGHT";
    case game::kVkEscape:
      return "ESC";
    case game::kVkF5:
      return "F5";
    case VK_CONTROL:
      return "CTRL";
    case VK_SHIFT:
      return "SHIFT";
    case VK_MENU:
      return "ALT";
    default:
      break;
  }
  // Letters and digits print as themselves, because their virtual-key codes equal their uppercase
  // ASCII codes. Every other key prints as "VK " plus its number.
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return std::string(1, static_cast<char>(vk));
  return "VK " + std::to_string(vk);
}

std::string Upper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The thread declares how the game handles display scaling before it opens its window, which takes
// the thread's awareness: per-monitor aware, or not aware as an older game.
void DeclareDpiAwareness(bool aware) {
  using SetThreadDpiAwarenessContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);
  // SetThreadDpiAwarenessContext is looked up at run time. Where user32 lacks it, the call is
  // skipped and the thread keeps its default awareness.
  const auto set = reinterpret_cast<SetThreadDpiAwarenessContextFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
  if (set != nullptr) set(aware ? DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE : DPI_AWARENESS_CONTEXT_UNAWARE);
}

std::string ReadClipboardText(HWND owner) {
  std::string text;
  // The result is empty if the clipboard cannot be opened, has no CF_TEXT data or cannot be
  // locked. The clipboard is closed only after it was opened.
  if (!OpenClipboard(owner)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* locked = static_cast<const char*>(GlobalLock(data))) {
      text = locked;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

GameSimWindow::GameSimWindow(const SimOptions& options, std::vector<ScriptStep> script)
    : options_(options), script_(std::move(script)) {
  // With an empty logPath, or a failed fopen, log_ stays null and Log does nothing.
  if (!options_.logPath.empty()) log_ = std::fopen(options_.logPath.c_str(), "wb");
}

GameSimWindow::~GameSimWindow() {
  if (fieldFont_ != nullptr) DeleteObject(fieldFont_);
  if (log_ != nullptr) std::fclose(log_);
}

int GameSimWindow::Run() {
  DeclareDpiAwareness(options_.dpiAware);
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // CS_DBLCLKS is needed for the window to receive the WM_LBUTTONDBLCLK messages that get logged.
  windowClass.style = CS_DBLCLKS;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  windowClass.lpszClassName = game::kWindowClass;
  RegisterClassExA(&windowClass);
  const platform::Rect& outer = options_.outer;
  // Passing `this` lets WindowProc bind the object and set window_ on WM_NCCREATE. That is why the
  // next check tests window_ rather than the return value.
  CreateWindowExA(0, game::kWindowClass, "QQ飞车 模拟器", WS_OVERLAPPEDWINDOW, outer.left, outer.top, outer.Width(),
                  outer.Height(), nullptr, nullptr, instance, this);
  if (window_ == nullptr) return 1;
  fieldFont_ = CreateFontA(-16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "SimSun");
  // The edit starts at 10x10 and hidden, because it lacks WS_VISIBLE. Redraw later moves it onto
  // RoomNameField and shows it only on room screens.
  field_ = CreateWindowExA(0, "EDIT", "QQSpeed8888", WS_CHILD | WS_BORDER | ES_AUTOHSCROLL, 0, 0, 10, 10, window_,
                           nullptr, instance, nullptr);
  SendMessageA(field_, WM_SETFONT, reinterpret_cast<WPARAM>(fieldFont_), FALSE);
  // The object pointer is stored before subclassing, because FieldProc dereferences it on every
  // message without a null check.
  SetWindowLongPtrA(field_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  fieldProc_ =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(field_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(FieldProc)));

  const ScreenFrame frame = Frame();
  Log({0,
       "start",
       {{"window", Hex(reinterpret_cast<std::uintptr_t>(window_), 8)},
        {"class", std::to_string(GameSizeClassOfWidth(frame.outer.Width()))},
        {"outer", std::to_string(frame.outer.Width()) + "x" + std::to_string(frame.outer.Height())},
        {"client", std::to_string(frame.clientWidth) + "x" + std::to_string(frame.clientHeight)},
        {"offset", std::to_string(frame.clientOffset.x) + "," + std::to_string(frame.clientOffset.y)},
        {"windows7", frame.windows7 ? "1" : "0"},
        {"dpi", options_.dpiAware ? "aware" : "unaware"}}});
  // The first command runs before the window is shown, so the first visible frame is already that
  // screen. If the command does not parse, the blank screen remains and a "rejected" record is
  // logged.
  Execute(options_.firstCommand);
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  // Steps whose time has already passed run together on the first tick.
  SetTimer(window_, kScriptTimer, kScriptTick, nullptr);

  MSG message;
  // GetMessageA returns -1 on error, so the > 0 test ends the loop on an error as well as on
  // WM_QUIT.
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    // Keys that reach the thread while none of its windows has the focus.
    if (message.hwnd == nullptr && message.message >= WM_KEYFIRST && message.message <= WM_KEYLAST) {
      LogKey(message.message, message.wParam, message.lParam, "thread");
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

LRESULT CALLBACK GameSimWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the create parameter. Messages before it find no
  // pointer and go to DefWindowProcA.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<GameSimWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<GameSimWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  return self != nullptr ? self->Handle(message, wParam, lParam) : DefWindowProcA(window, message, wParam, lParam);
}

LRESULT GameSimWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      LogKey(message, wParam, lParam, "window");
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
      LogMouse(message, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, "window");
      // A click on the main window takes the focus back from the edit, and returning 0 skips
      // default handling.
      SetFocus(window_);
      return 0;
    case WM_ACTIVATE:
      Log({0,
           "activate",
           {{"state", std::to_string(LOWORD(wParam))}, {"other", Hex(static_cast<std::uintptr_t>(lParam), 8)}}});
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Log({0, message == WM_SETFOCUS ? "focus" : "unfocus", {{"other", Hex(wParam, 8)}}});
      break;
    case WM_COPYDATA: {
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
      // Only payloads tagged kSimCommandData are taken. The text is copied by byte count and cut
      // at the first NUL, so senders may include or omit the terminator. The reply tells the
      // sender whether the command parsed.
      if (data->dwData != kSimCommandData) return FALSE;
      std::string text(static_cast<const char*>(data->lpData), data->cbData);
      if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
      return Execute(text) ? TRUE : FALSE;
    }
    case WM_TIMER:
      if (wParam == kScriptTimer) RunDueSteps();
      return 0;
    case WM_SIZE:
      // A resize re-renders at the new client size and moves the edit to the new field rectangle.
      Redraw();
      return 0;
    case WM_ERASEBKGND:
      // Background erasing is skipped; Paint draws the whole rendered frame instead.
      return 1;
    case WM_PAINT:
      Paint();
      return 0;
    case WM_DESTROY:
      // Ends Run's message loop.
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcA(window_, message, wParam, lParam);
}

LRESULT CALLBACK GameSimWindow::FieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pointer was stored in Run. Every message is passed on to the edit's original procedure in
  // fieldProc_, after logging where it applies.
  auto* self = reinterpret_cast<GameSimWindow*>(GetWindowLongPtrA(field, GWLP_USERDATA));
  switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      self->LogKey(message, wParam, lParam, "field");
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK: {
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      // The point is mapped into main-window client coordinates, so field clicks compare directly
      // with window clicks and with RoomNameField.
      MapWindowPoints(field, self->window_, &p, 1);
      self->LogMouse(message, p, "field");
      break;
    }
    case WM_PASTE: {
      // The clipboard is logged before the edit handles the paste, and the field's text after it,
      // so the log shows both. The buffer caps the read text at 255 characters.
      self->LogPaste();
      const LRESULT result = CallWindowProcA(self->fieldProc_, field, message, wParam, lParam);
      char text[256] = {};
      GetWindowTextA(field, text, sizeof text);
      self->Log({0, "field", {{"text", text}}});
      return result;
    }
    default:
      break;
  }
  return CallWindowProcA(self->fieldProc_, field, message, wParam, lParam);
}

void GameSimWindow::Log(LogRecord record) {
  if (log_ == nullptr) return;
  // Each line is flushed at once, so the file can be read while the window is still running.
  record.time = GetTickCount64() - startTime_;
  const std::string line = FormatLogRecord(record) + "\n";
  std::fwrite(line.data(), 1, line.size(), log_);
  std::fflush(log_);
}

void GameSimWindow::LogKey(UINT message, WPARAM wParam, LPARAM lParam, const char* target) {
  const bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
  const char* source = KeySource();
  // Extra information belongs to input; a sent message has none.
  const bool input = std::string_view(source) == "hardware" || std::string_view(source) == "injected";
  Log({0,
       "key",
       {{"dir", down ? "down" : "up"},
        {"vk", std::to_string(wParam)},
        {"scan", Hex(static_cast<std::uintptr_t>(lParam >> 16 & 0xFF), 2)},
        {"ext", (lParam >> 24 & 1) != 0 ? "1" : "0"},
        {"src", source},
        {"extra", input ? std::to_string(static_cast<std::uintptr_t>(GetMessageExtraInfo())) : "-"},
        {"target", target}}});
  // Only key-downs feed the ready sequence.
  if (down) TrackReadyKeys(message, wParam);
  // The status reads, for example, "F5 DOWN INJECTED", and Redraw shows it at once.
  content_.status = KeyName(wParam) + (down ? " DOWN " : " UP ") + Upper(source);
  Redraw();
}

void GameSimWindow::LogMouse(UINT message, POINT client, const char* target) {
  // Only the double-click is left once down and up are tested, so it gets "ldblclk".
  const char* button = message == WM_LBUTTONDOWN ? "ldown" : message == WM_LBUTTONUP ? "lup" : "ldblclk";
  Log({0,
       "mouse",
       {{"button", button}, {"x", std::to_string(client.x)}, {"y", std::to_string(client.y)}, {"target", target}}});
}

void GameSimWindow::LogPaste() { Log({0, "paste", {{"text", ReadClipboardText(window_)}}}); }

bool GameSimWindow::Execute(const std::string& text) {
  const std::optional<SimCommand> command = ParseSimCommand(text);
  Log({0, command ? "command" : "rejected", {{"text", text}}});
  if (command) Apply(*command);
  return command.has_value();
}

void GameSimWindow::Apply(const SimCommand& command) {
  // Destroying the window triggers WM_DESTROY, which posts the quit that ends Run.
  if (command.kind == SimCommand::Kind::kQuit) {
    DestroyWindow(window_);
    return;
  }
  // The game takes the foreground itself, as when the player clicks it.
  if (command.kind == SimCommand::Kind::kFront) {
    SetForegroundWindow(window_);
    SetFocus(window_);
    return;
  }
  // A screen command replaces the arrows and clears the Escape flag. An Escape pressed on an
  // earlier screen therefore cannot complete the ready sequence on the new one.
  content_.screen = command.screen;
  content_.arrows = command.arrows;
  escapeSeen_ = false;
  Redraw();
  // Logged once painted: from now on the screen can be read.
  Log({0, "screen", {{"name", ScreenName(command.screen)}}});
}

void GameSimWindow::RunDueSteps() {
  // Every step due by now runs in script order, so steps with equal or past times fire in one
  // tick. The loop stops at the first step not yet due, so it expects steps sorted by `at`.
  const ULONGLONG elapsed = GetTickCount64() - startTime_;
  while (nextStep_ < script_.size() && script_[nextStep_].at <= elapsed) Apply(script_[nextStep_++].command);
}

// Escape then F5 in a room waiting for the player marks the player ready.
void GameSimWindow::TrackReadyKeys(UINT message, WPARAM vk) {
  // Only plain WM_KEYDOWN on the waiting room counts; WM_SYSKEYDOWN is ignored.
  if (message != WM_KEYDOWN || content_.screen != Screen::kRoom) return;
  if (vk == game::kVkF5 && escapeSeen_) {
    Log({0, "ready", {}});
    Apply({SimCommand::Kind::kScreen, Screen::kReady, {}});
    return;
  }
  // Any key down other than Escape clears the flag, so F5 must come straight after Escape. Escape
  // then F5 readies the player; Escape, A, F5 does not.
  escapeSeen_ = vk == game::kVkEscape;
}

ScreenFrame GameSimWindow::Frame() const { return FrameOfWindow(window_); }

void GameSimWindow::Redraw() {
  const ScreenFrame frame = Frame();
  // A minimised or zero-sized client keeps the previous pixels and field position.
  if (frame.clientWidth <= 0 || frame.clientHeight <= 0) return;
  const Canvas canvas = DrawScreen(frame, content_);
  pixels_ = canvas.Pixels();
  pixelsWidth_ = canvas.Width();
  pixelsHeight_ = canvas.Height();
  if (field_ != nullptr) {
    const bool room = content_.screen == Screen::kRoom || content_.screen == Screen::kReady;
    const platform::Rect r = RoomNameField(frame);
    MoveWindow(field_, r.left, r.top, r.Width(), r.Height(), TRUE);
    ShowWindow(field_, room ? SW_SHOW : SW_HIDE);
    // The focus leaves a hidden field so that keys keep reaching the main window.
    if (!room && GetFocus() == field_) SetFocus(window_);
  }
  // Painted before the command or key that changed it returns, so a capture sees the new screen.
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void GameSimWindow::Paint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixelsWidth_;
  // A negative height makes the DIB top-down, matching the canvas's row order. With 32 bits and
  // BI_RGB, each uint32 is read as one pixel.
  info.bmiHeader.biHeight = -pixelsHeight_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(pixelsWidth_), static_cast<DWORD>(pixelsHeight_), 0, 0, 0,
                    static_cast<UINT>(pixelsHeight_), pixels_.data(), &info, DIB_RGB_COLORS);
  EndPaint(window_, &paint);
}
