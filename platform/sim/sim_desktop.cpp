/*
 * Implements the simulated desktop with its state behind one mutex. Test-facing setters shape the
 * game window, framebuffer, clipboard, foreground, scaling and device-context failure, and the
 * GameDesktop overrides read that state back or record synthetic input. The private helpers
 * IsGame, ThreadScale and AsSeen expect the caller to hold mutex_. Input goes through Append,
 * which stamps each event with the time port's clock and adds it to the log that Log, LogLines and
 * ClearLog expose. Rectangles and the cursor are converted between game, thread and real-pixel
 * units by Rescale, keyed on each thread's recorded DPI context.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <utility>

namespace platform::sim {
namespace {

// Pairs a virtual-key code with its scan code; ScanCode returns the first matching entry's scan
// code and 0 for a key not listed.
struct ScanCodeEntry {
  unsigned vk;
  unsigned scan;
};

// Scan codes of a US keyboard layout, as the system maps virtual keys.
constexpr ScanCodeEntry kScanCodes[] = {
    {0x08, 0x0E}, {0x09, 0x0F}, {0x0D, 0x1C}, {0x10, 0x2A}, {0x11, 0x1D}, {0x12, 0x38}, {0x14, 0x3A}, {0x1B, 0x01},
    {0x20, 0x39}, {0x21, 0x49}, {0x22, 0x51}, {0x23, 0x4F}, {0x24, 0x47}, {0x25, 0x4B}, {0x26, 0x48}, {0x27, 0x4D},
    {0x28, 0x50}, {0x2D, 0x52}, {0x2E, 0x53}, {'0', 0x0B},  {'1', 0x02},  {'2', 0x03},  {'3', 0x04},  {'4', 0x05},
    {'5', 0x06},  {'6', 0x07},  {'7', 0x08},  {'8', 0x09},  {'9', 0x0A},  {'A', 0x1E},  {'B', 0x30},  {'C', 0x2E},
    {'D', 0x20},  {'E', 0x12},  {'F', 0x21},  {'G', 0x22},  {'H', 0x23},  {'I', 0x17},  {'J', 0x24},  {'K', 0x25},
    {'L', 0x26},  {'M', 0x32},  {'N', 0x31},  {'O', 0x18},  {'P', 0x19},  {'Q', 0x10},  {'R', 0x13},  {'S', 0x1F},
    {'T', 0x14},  {'U', 0x16},  {'V', 0x2F},  {'W', 0x11},  {'X', 0x2D},  {'Y', 0x15},  {'Z', 0x2C},  {0x70, 0x3B},
    {0x71, 0x3C}, {0x72, 0x3D}, {0x73, 0x3E}, {0x74, 0x3F}, {0x75, 0x40}, {0x76, 0x41}, {0x77, 0x42}, {0x78, 0x43},
    {0x79, 0x44}, {0x7A, 0x57}, {0x7B, 0x58},
};

// The DPI awareness of a thread or a window, as this desktop hands it out; never 0, which stands
// for a failure. A thread starts unaware.
constexpr std::uintptr_t kUnawareContext = 1;
// EnterWindowDpiAwareness hands out one of these two values, and ThreadScale treats only
// kAwareContext as seeing real pixels.
constexpr std::uintptr_t kAwareContext = 2;

// value × to / from, rounded to the nearest as the system scales coordinates.
int Rescale(int value, int to, int from) {
  // Widened to long long so that value × to cannot overflow int.
  const long long product = static_cast<long long>(value) * to;
  // Half the divisor is added away from zero before truncating, so halves round outward:
  // Rescale(101, 150, 100) is (15150 + 50) / 100 = 152, and Rescale(-101, 150, 100) is -152.
  return static_cast<int>((product + (product < 0 ? -from : from) / 2) / from);
}

Point Rescale(Point p, int to, int from) { return {Rescale(p.x, to, from), Rescale(p.y, to, from)}; }

// Framebuffer pixel (0x00RRGGBB) to a pixel-read colour (red in the low byte).
Color ToColor(std::uint32_t pixel) {
  // Example: 0x00112233 gives red 0x11, green 0x22 and blue 0x33; ToPixel packs them back the same
  // way.
  return MakeColor(static_cast<int>(pixel >> 16 & 0xFF), static_cast<int>(pixel >> 8 & 0xFF),
                   static_cast<int>(pixel & 0xFF));
}

std::uint32_t ToPixel(Color color) {
  return static_cast<std::uint32_t>(RedOf(color)) << 16 | static_cast<std::uint32_t>(GreenOf(color)) << 8 |
         static_cast<std::uint32_t>(BlueOf(color));
}

}  // namespace

SimDesktop::SimDesktop(Time& time) : time_(time) {}

WindowHandle SimDesktop::OpenGameWindow(const char* className, const Rect& outer, int clientWidth, int clientHeight,
                                        GameDpi dpi) {
  std::lock_guard lock(mutex_);
  GameWindowState state;
  state.dpi = dpi;
  // nextHandle_ only grows, so the handle of a closed or replaced window no longer passes IsGame.
  state.handle = static_cast<WindowHandle>(nextHandle_++);
  state.className = className;
  state.outer = outer;
  state.clientWidth = clientWidth;
  state.clientHeight = clientHeight;
  // Zero-filled, which reads back as black.
  state.pixels.assign(static_cast<std::size_t>(clientWidth) * static_cast<std::size_t>(clientHeight), 0);
  // Replaces any open window together with its pixels and state.
  game_ = std::move(state);
  return game_->handle;
}

void SimDesktop::CloseGameWindow() {
  std::lock_guard lock(mutex_);
  // The foreground falls back to the other program's window, so it does not keep naming the closed
  // handle.
  if (game_ && foreground_ == game_->handle) foreground_ = kOtherWindow;
  game_.reset();
}

WindowHandle SimDesktop::GameWindow() const {
  std::lock_guard lock(mutex_);
  return game_ ? game_->handle : WindowHandle::kNone;
}

void SimDesktop::SetForeground(WindowHandle window) {
  std::lock_guard lock(mutex_);
  foreground_ = window;
}

void SimDesktop::SetMinimized(bool minimized) {
  std::lock_guard lock(mutex_);
  if (game_) game_->minimized = minimized;
}

void SimDesktop::SetVersion(const VersionRecord& version) {
  std::lock_guard lock(mutex_);
  version_ = version;
}

void SimDesktop::SetDisplayScale(int percent) {
  std::lock_guard lock(mutex_);
  displayScale_ = percent;
}

void SimDesktop::FailDeviceContexts(unsigned error) {
  std::lock_guard lock(mutex_);
  deviceContextError_ = error;
}

void SimDesktop::SetClipboardBusy(bool busy) {
  std::lock_guard lock(mutex_);
  clipboardBusy_ = busy;
}

void SimDesktop::SetClipboardContents(const std::string& text) {
  std::lock_guard lock(mutex_);
  // Stored with a terminating NUL as the text format's bytes; ClipboardContents reads up to the
  // first NUL, so "ab" is held as three bytes and read back as "ab".
  clipboard_ = {{kClipboardText, text + '\0'}};
}

void SimDesktop::SetClipboardFormats(std::map<unsigned, std::string> formats) {
  std::lock_guard lock(mutex_);
  clipboard_ = std::move(formats);
}

std::string SimDesktop::ClipboardContents() const {
  std::lock_guard lock(mutex_);
  const auto found = clipboard_.find(kClipboardText);
  return found == clipboard_.end() ? std::string() : std::string(found->second.c_str());
}

std::map<unsigned, std::string> SimDesktop::ClipboardFormatsHeld() const {
  std::lock_guard lock(mutex_);
  return clipboard_;
}

void SimDesktop::SetFramebuffer(const std::vector<std::uint32_t>& pixels) {
  std::lock_guard lock(mutex_);
  if (game_ && pixels.size() == game_->pixels.size()) game_->pixels = pixels;
}

void SimDesktop::SetPixel(int x, int y, Color color) {
  std::lock_guard lock(mutex_);
  if (!game_ || x < 0 || y < 0 || x >= game_->clientWidth || y >= game_->clientHeight) return;
  // Row-major: pixel (x, y) sits at y × clientWidth + x, in the game's own unscaled client units.
  game_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(game_->clientWidth) +
                static_cast<std::size_t>(x)] = ToPixel(color);
}

std::vector<InputEvent> SimDesktop::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

std::vector<std::string> SimDesktop::LogLines() const {
  std::vector<std::string> lines;
  // Log copies the events under the lock, so Describe runs without holding mutex_.
  for (const InputEvent& event : Log()) lines.push_back(Describe(event));
  return lines;
}

void SimDesktop::ClearLog() {
  std::lock_guard lock(mutex_);
  log_.clear();
}

int SimDesktop::OpenDeviceContexts() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(deviceContexts_.size());
}

bool SimDesktop::IsGame(WindowHandle window) const {
  // Callers hold mutex_. The kNone check keeps a null handle from matching.
  return game_ && window != WindowHandle::kNone && window == game_->handle;
}

int SimDesktop::ThreadScale() const {
  const auto found = dpiAwareness_.find(std::this_thread::get_id());
  // A thread with no recorded context, or with an unaware one, sees 100 %.
  return found != dpiAwareness_.end() && found->second == kAwareContext ? displayScale_ : 100;
}

Rect SimDesktop::AsSeen(const Rect& ofGame) const {
  // Converts from the game's units to the thread's. Example at 150 %: an unaware game's right edge
  // 800 becomes Rescale(800, 150, 100) = 1200 for an aware thread, and an aware game's 1200
  // becomes 800 for an unaware thread. Callers make sure game_ is set.
  const int from = game_->dpi == GameDpi::kAware ? displayScale_ : 100;
  const int to = ThreadScale();
  return {Rescale(ofGame.left, to, from), Rescale(ofGame.top, to, from), Rescale(ofGame.right, to, from),
          Rescale(ofGame.bottom, to, from)};
}

void SimDesktop::Append(InputEvent event) {
  // The time is read before mutex_ is taken, so the desktop lock is not held while the time port
  // runs.
  event.time = time_.NowMilliseconds();
  std::lock_guard lock(mutex_);
  log_.push_back(event);
}

WindowHandle SimDesktop::FindWindowByClass(const char* className) {
  std::lock_guard lock(mutex_);
  return game_ && game_->className == className ? game_->handle : WindowHandle::kNone;
}

WindowHandle SimDesktop::ForegroundWindow() {
  std::lock_guard lock(mutex_);
  return foreground_;
}

bool SimDesktop::IsWindowValid(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return IsGame(window) || window == kOtherWindow;
}

bool SimDesktop::IsMinimized(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return IsGame(window) && game_->minimized;
}

Rect SimDesktop::WindowRect(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return IsGame(window) ? AsSeen(game_->outer) : Rect{};
}

Rect SimDesktop::ClientRect(WindowHandle window) {
  std::lock_guard lock(mutex_);
  return IsGame(window) ? AsSeen(Rect{0, 0, game_->clientWidth, game_->clientHeight}) : Rect{};
}

DeviceContext SimDesktop::GetClientDC(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // While FailDeviceContexts holds a code, no context is handed out and LastError reports that
  // code.
  if (!IsGame(window) || deviceContextError_ != 0) return DeviceContext::kNone;
  // Each context gets a fresh number and stays recorded with its window until released;
  // OpenDeviceContexts counts the ones still held.
  const std::uintptr_t dc = nextDeviceContext_++;
  deviceContexts_[dc] = window;
  return static_cast<DeviceContext>(dc);
}

void SimDesktop::ReleaseClientDC(WindowHandle, DeviceContext dc) {
  std::lock_guard lock(mutex_);
  // The window argument is not checked, and an unknown context is ignored.
  deviceContexts_.erase(static_cast<std::uintptr_t>(dc));
}

unsigned SimDesktop::LastError() {
  std::lock_guard lock(mutex_);
  return deviceContextError_;
}

Color SimDesktop::ReadPixel(DeviceContext dc, int x, int y) {
  std::lock_guard lock(mutex_);
  const auto found = deviceContexts_.find(static_cast<std::uintptr_t>(dc));
  // A context whose window was closed or replaced no longer reads pixels.
  if (found == deviceContexts_.end() || !IsGame(found->second)) return kInvalidColor;
  // Coordinates are the game's client pixels, whatever the calling thread's scaling.
  if (x < 0 || y < 0 || x >= game_->clientWidth || y >= game_->clientHeight) return kInvalidColor;
  return ToColor(game_->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(game_->clientWidth) +
                               static_cast<std::size_t>(x)]);
}

bool SimDesktop::CaptureClient(WindowHandle window, const Rect& area, std::vector<std::uint32_t>& pixels) {
  std::lock_guard lock(mutex_);
  // The area is in client pixels and may reach outside the client area.
  if (!IsGame(window) || area.Width() <= 0 || area.Height() <= 0) return false;
  const auto width = static_cast<std::size_t>(area.Width());
  pixels.assign(width * static_cast<std::size_t>(area.Height()), 0);
  // Outside the client area the copy delivers black.
  const int left = std::max(area.left, 0);
  const int right = std::min(area.right, game_->clientWidth);
  // Only the part inside both the area and the client is copied. Example: area left -2, right 3 on
  // a 4-pixel-wide client copies columns 0 to 2 into target columns 2 to 4 and leaves target
  // columns 0 and 1 black. The left < right test skips every row when there is no horizontal
  // overlap.
  for (int y = std::max(area.top, 0); left < right && y < std::min(area.bottom, game_->clientHeight); ++y) {
    const auto source = game_->pixels.begin() + static_cast<std::ptrdiff_t>(y) * game_->clientWidth;
    // Target rows are counted from area.top.
    const auto target = pixels.begin() + static_cast<std::ptrdiff_t>(y - area.top) * area.Width();
    std::copy(source + left, source + right, target + (left - area.left));
  }
  return true;
}

unsigned SimDesktop::ScanCode(unsigned vk) {
  for (const ScanCodeEntry& entry : kScanCodes) {
    if (entry.vk == vk) return entry.scan;
  }
  return 0;
}

void SimDesktop::SendKeyEvent(unsigned vk, unsigned scan, unsigned flags, std::uintptr_t extra) {
  InputEvent event;
  event.kind = InputEvent::Kind::kKey;
  event.vk = vk;
  event.scan = scan;
  event.flags = flags;
  event.extra = extra;
  // Key events are logged whatever window is in front.
  Append(event);
}

void SimDesktop::SendKeyMessage(WindowHandle window, unsigned message, unsigned vk, std::intptr_t lParam) {
  {
    std::lock_guard lock(mutex_);
    // Messages to any window but the game are dropped without logging. The lock is released before
    // Append, which takes mutex_ itself.
    if (!IsGame(window)) return;
  }
  InputEvent event;
  event.kind = InputEvent::Kind::kKeyMessage;
  event.message = message;
  event.vk = vk;
  event.lParam = lParam;
  Append(event);
}

void SimDesktop::SetCursorPosition(Point screen) {
  InputEvent event;
  event.kind = InputEvent::Kind::kCursor;
  {
    std::lock_guard lock(mutex_);
    // Converts from the caller's units to real pixels: an unaware thread at 150 % giving (100,
    // 200) stores (150, 300).
    cursor_ = Rescale(screen, displayScale_, ThreadScale());
    event.cursor = cursor_;
  }
  Append(event);
}

Point SimDesktop::CursorPosition() {
  std::lock_guard lock(mutex_);
  // The reverse conversion, so a thread reads back what it gave, up to rounding.
  return Rescale(cursor_, ThreadScale(), displayScale_);
}

void SimDesktop::SendMouseButton(unsigned flags) {
  InputEvent event;
  event.kind = InputEvent::Kind::kMouseButton;
  event.flags = flags;
  Append(event);
}

bool SimDesktop::OpenClipboard(WindowHandle) {
  std::lock_guard lock(mutex_);
  // A second open before CloseClipboard fails, as does any open while another program holds the
  // clipboard.
  if (clipboardBusy_ || clipboardOpen_) return false;
  clipboardOpen_ = true;
  return true;
}

std::vector<unsigned> SimDesktop::ClipboardFormats() {
  std::lock_guard lock(mutex_);
  std::vector<unsigned> formats;
  if (!clipboardOpen_) return formats;
  // Formats come in ascending number order, as the map keeps them; none are listed while the
  // clipboard is closed.
  for (const auto& [format, bytes] : clipboard_) formats.push_back(format);
  return formats;
}

std::optional<std::string> SimDesktop::ClipboardData(unsigned format) {
  std::lock_guard lock(mutex_);
  const auto found = clipboard_.find(format);
  // Nothing is readable while the clipboard is closed.
  if (!clipboardOpen_ || found == clipboard_.end()) return std::nullopt;
  return found->second;
}

void SimDesktop::EmptyClipboard() {
  std::lock_guard lock(mutex_);
  // Ignored while the clipboard is closed.
  if (clipboardOpen_) clipboard_.clear();
}

bool SimDesktop::SetClipboardData(unsigned format, const std::string& bytes) {
  std::lock_guard lock(mutex_);
  if (!clipboardOpen_) return false;
  // Replaces any bytes already held in that format.
  clipboard_[format] = bytes;
  return true;
}

void SimDesktop::CloseClipboard() {
  std::lock_guard lock(mutex_);
  clipboardOpen_ = false;
}

VersionRecord SimDesktop::SystemVersion() {
  std::lock_guard lock(mutex_);
  return version_;
}

std::uintptr_t SimDesktop::EnterWindowDpiAwareness(WindowHandle window) {
  std::lock_guard lock(mutex_);
  // Returns 0 for any window but the game, and RestoreDpiAwareness ignores that value.
  if (!IsGame(window)) return 0;
  const std::uintptr_t windows = game_->dpi == GameDpi::kAware ? kAwareContext : kUnawareContext;
  // A thread seen here for the first time starts unaware. The previous context is returned so that
  // it can be passed to RestoreDpiAwareness.
  std::uintptr_t& thread = dpiAwareness_.try_emplace(std::this_thread::get_id(), kUnawareContext).first->second;
  return std::exchange(thread, windows);
}

void SimDesktop::RestoreDpiAwareness(std::uintptr_t previous) {
  std::lock_guard lock(mutex_);
  // Restoring 0, the failure value, leaves the thread's context unchanged.
  if (previous != 0) dpiAwareness_[std::this_thread::get_id()] = previous;
}

DpiAwareness SimDesktop::WindowDpiAwareness(WindowHandle window) {
  std::lock_guard lock(mutex_);
  if (!IsGame(window)) return DpiAwareness::kUnknown;
  // An aware game reports per-monitor awareness and an unaware one reports unaware.
  return game_->dpi == GameDpi::kAware ? DpiAwareness::kPerMonitor : DpiAwareness::kUnaware;
}

int SimDesktop::DisplayScalePercent() {
  std::lock_guard lock(mutex_);
  return displayScale_;
}

}  // namespace platform::sim
