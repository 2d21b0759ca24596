/*
 * Connects each CTrayIcon to the shell through one hidden window shared by the whole process. The
 * constructor passes that window and the registered message to the TrayIconState, which handles
 * the icon itself. The window procedure forwards each notification to the object constructed last,
 * which hands it to its callback. Tip, icon and visibility calls go to the state object, with BOOL
 * converted to bool and back.
 */
#include "app/win32/tray_icon.h"

#include "platform/notification_area.h"

namespace {

constexpr char kMessageWindowClass[] = "TRAY_ICON_MESSAGE_PROCESSOR_WND_CLASS";
constexpr char kMessageWindowName[] = "TRAY_ICON_MESSAGE_PROCESSOR_WND";

// Registered before start-up, so that every notification carries the same number.
const UINT g_uTrayIconMessage = RegisterWindowMessageA("TrayIconMessage");

// The object whose icon the hidden window serves: the last one constructed, while it lives.
CTrayIcon* g_pTrayIcon = nullptr;

LRESULT CALLBACK TrayMessageProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // RegisterWindowMessageA returns 0 on failure, and 0 would otherwise match WM_NULL. Every
  // message, handled or not, still goes on to DefWindowProcA.
  if (message == g_uTrayIconMessage && g_uTrayIconMessage != 0 && g_pTrayIcon != nullptr) {
    g_pTrayIcon->HandleNotification(static_cast<UINT>(lParam));
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND CreateMessageWindow() {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = TrayMessageProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconA(nullptr, IDI_WINLOGO);
  windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = kMessageWindowClass;
  RegisterClassExA(&windowClass);
  // WS_POPUP with zero size and no WS_VISIBLE, so the window is never shown and only receives
  // messages.
  return CreateWindowExA(0, kMessageWindowClass, kMessageWindowName, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance,
                         nullptr);
}

}  // namespace

HWND CTrayIcon::MessageWindow() {
  static HWND window = nullptr;
  // If creation fails, the handle stays null and the next call tries again.
  if (window == nullptr) window = CreateMessageWindow();
  return window;
}

UINT CTrayIcon::NotificationMessage() { return g_uTrayIconMessage; }

CTrayIcon::CTrayIcon(const char* tip, UINT iconId, HINSTANCE instance, BOOL visible)
    : CTrayIcon(platform::SystemNotificationArea(), tip, iconId, instance, visible) {}

CTrayIcon::CTrayIcon(platform::NotificationArea& area, const char* tip, UINT iconId, HINSTANCE instance, BOOL visible)
    : m_state(area, reinterpret_cast<std::uintptr_t>(MessageWindow()), g_uTrayIconMessage, tip, iconId,
              reinterpret_cast<std::uintptr_t>(instance), visible != FALSE) {
  // A later CTrayIcon replaces this one as the target, and this one then gets no more
  // notifications while it lives.
  g_pTrayIcon = this;
}

// A notification that arrives after the object is gone must not reach it.
CTrayIcon::~CTrayIcon() {
  // The pointer is cleared only while this object is still the target, so destroying an older,
  // replaced icon leaves the newer one served.
  if (g_pTrayIcon == this) g_pTrayIcon = nullptr;
}

void CTrayIcon::SetTipText(const char* tip) { m_state.SetTipText(tip); }

void CTrayIcon::SetIcon(UINT iconId) { m_state.SetIcon(iconId); }

BOOL CTrayIcon::SetVisible(BOOL visible) { return m_state.SetVisible(visible != FALSE) ? TRUE : FALSE; }

void CTrayIcon::HandleNotification(UINT mouseMessage) {
  if (m_pfnCallback != nullptr) m_pfnCallback(this, mouseMessage, m_pContext);
}

void CTrayIcon::SetCallback(Callback callback, void* context) {
  m_pfnCallback = callback;
  m_pContext = context;
}

BOOL CTrayIcon::IsVisible() const { return m_state.IsVisible() ? TRUE : FALSE; }
