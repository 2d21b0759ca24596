/*
 * Connects C++ window objects to real windows and routes each message through them. Bind stores
 * the object pointer in a window property, and SubclassWindow replaces the window procedure with
 * WndProc. WndProc finds the object through that property, and Dispatch pushes a frame onto a
 * stack of messages in progress before calling WindowProc. WindowProc looks the message up in the
 * handler tables and otherwise passes it to the previous procedure. The frames let the destructor
 * and PostNcDestroy delete the object in the middle of a message without the dispatch touching it
 * afterwards.
 */
#include "ui/framework/wnd.h"

#include "ui/framework/ole_control_container.h"
#include "ui/framework/ole_control_site.h"
#include "ui/framework/wnd_timers.h"

namespace {
constexpr const char* kObjectProperty = "Tavrix.CWnd";
}  // namespace

CWnd::~CWnd() {
  // Every dispatch still on the stack sees its frame marked and returns without reading this
  // object's members.
  for (DispatchFrame* frame = m_pFrame; frame != nullptr; frame = frame->outer) frame->deleted = true;
  delete m_pCtrlCont;
  if (m_pCtrlSite != nullptr) m_pCtrlSite->DetachWindow();
  // Unbinds only when the property still names this object, so a window already taken over by
  // another object is left alone.
  if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) Unbind();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd) {
  // Windows never bound by this framework have no property, so they give null.
  return hWnd == nullptr ? nullptr : static_cast<CWnd*>(GetPropA(hWnd, kObjectProperty));
}

void CWnd::Bind(HWND hWnd) {
  m_hWnd = hWnd;
  SetPropA(hWnd, kObjectProperty, this);
}

void CWnd::Unbind() {
  // The old procedure is restored before the property goes, so later messages reach the original
  // procedure instead of WndProc's DefWindowProc fallback.
  if (m_pfnSuper != nullptr) {
    SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
  }
  RemovePropA(m_hWnd, kObjectProperty);
  m_hWnd = nullptr;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
  // Refuses a null window, an object that is already bound, and a window that another object
  // already holds.
  if (hWnd == nullptr || m_hWnd != nullptr || FromHandlePermanent(hWnd) != nullptr) return FALSE;
  // Binding comes before the procedure swap, so the first message that reaches WndProc already
  // finds this object.
  Bind(hWnd);
  m_pfnSuper =
      reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::WndProc)));
  PreSubclassWindow();
  return TRUE;
}

// pParent must not be null, because its handle is read directly.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) { return SubclassWindow(::GetDlgItem(pParent->m_hWnd, nID)); }

HWND CWnd::UnsubclassWindow() {
  HWND hWnd = m_hWnd;
  if (hWnd != nullptr) Unbind();
  return hWnd;
}

void CWnd::OnMessage(UINT message, MessageHandler handler) { m_messageHandlers[message] = std::move(handler); }
void CWnd::OnCommand(UINT nID, CommandHandler handler) { m_commandHandlers[nID] = std::move(handler); }
void CWnd::OnNotify(UINT nID, UINT nCode, CommandHandler handler) {
  m_notifyHandlers[{nID, nCode}] = std::move(handler);
}
void CWnd::OnTimer(UINT_PTR nIDEvent, CommandHandler handler) { m_timerHandlers[nIDEvent] = std::move(handler); }
void CWnd::OnEvent(UINT nID, DISPID dispid, EventHandler handler) {
  m_eventHandlers[{nID, dispid}] = std::move(handler);
}

BOOL CWnd::DispatchEvent(UINT nID, DISPID dispid, DISPPARAMS* pParams) {
  const auto found = m_eventHandlers.find({nID, dispid});
  if (found == m_eventHandlers.end()) return FALSE;
  // The handler is copied before it runs, because deleting this object destroys the map entry it
  // came from.
  const EventHandler handler = found->second;  // lives on if the handler deletes this object
  handler(pParams);
  return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::WalkPreTranslateTree(HWND top, MSG* pMsg) {
  // Walks from the target window up through its parents and stops at top; if top is not an
  // ancestor, the walk goes on to the root.
  for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
    CWnd* wnd = FromHandlePermanent(hWnd);
    if (wnd != nullptr && wnd->m_pCtrlCont != nullptr) {
      const COleControlContainer::KeyRoute route = wnd->m_pCtrlCont->PreTranslateKey(pMsg);
      if (route == COleControlContainer::KeyRoute::kTaken) return TRUE;
      if (route == COleControlContainer::KeyRoute::kForControl) {
        // The control gets the key exactly as typed, and no PreTranslateMessage of any window
        // above it is asked.
        TranslateMessage(pMsg);
        DispatchMessageA(pMsg);
        return TRUE;
      }
    }
    if (wnd != nullptr && wnd->PreTranslateMessage(pMsg)) return TRUE;
    if (hWnd == top) break;
  }
  return FALSE;
}

LRESULT CWnd::Default() {
  if (m_pFrame == nullptr) return 0;
  // Passes on the innermost message in progress with its original parameters.
  return CallSuper(m_pFrame->msg.message, m_pFrame->msg.wParam, m_pFrame->msg.lParam);
}

LRESULT CWnd::CallSuper(UINT message, WPARAM wParam, LPARAM lParam) {
  if (m_pfnSuper != nullptr) return CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
  return DefWindowProcA(m_hWnd, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse) { return ::SetTimer(m_hWnd, nIDEvent, nElapse, nullptr); }
BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }

void CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) {
  const LONG_PTR style = GetWindowLongPtrA(m_hWnd, GWL_STYLE);
  SetWindowLongPtrA(m_hWnd, GWL_STYLE, (style & ~static_cast<LONG_PTR>(remove)) | add);
  if (swpFlags != 0) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) {
  const LONG_PTR style = GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE);
  SetWindowLongPtrA(m_hWnd, GWL_EXSTYLE, (style & ~static_cast<LONG_PTR>(remove)) | add);
  if (swpFlags != 0) {
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, swpFlags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

std::string CWnd::GetWindowText() const {
  // Adds room for the terminating zero that GetWindowTextA writes; the length is only an upper
  // bound, so the string is then cut to the count actually copied.
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(m_hWnd)) + 1, '\0');
  text.resize(static_cast<std::size_t>(::GetWindowTextA(m_hWnd, text.data(), static_cast<int>(text.size()))));
  return text;
}

RECT CWnd::GetClientRect() const {
  RECT rect{};
  ::GetClientRect(m_hWnd, &rect);
  return rect;
}

RECT CWnd::GetWindowRect() const {
  RECT rect{};
  ::GetWindowRect(m_hWnd, &rect);
  return rect;
}

RECT CWnd::GetRectInParent() const {
  RECT rect = GetWindowRect();
  // Converts both corners, treated as two POINTs, from screen coordinates to the parent's client
  // coordinates.
  MapWindowPoints(nullptr, ::GetParent(m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

BOOL CWnd::DestroyWindow() { return m_hWnd != nullptr && ::DestroyWindow(m_hWnd); }

BOOL CWnd::CreateControl(REFCLSID clsid, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
  if (pParent == nullptr || pParent->m_hWnd == nullptr || m_hWnd != nullptr) return FALSE;
  // The parent's container is created on first use and reused for every later control.
  if (pParent->m_pCtrlCont == nullptr) pParent->m_pCtrlCont = COleControlContainer::Create(pParent);
  if (pParent->m_pCtrlCont == nullptr) return FALSE;
  return pParent->m_pCtrlCont->CreateControl(this, clsid, dwStyle, rect, nID);
}

// Handlers run from copies: a handler that deletes this object deletes the tables holding it.
LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      const UINT code = HIWORD(wParam);
      // A handler for a specific (ID, notification code) pair wins over a plain command handler
      // for the same ID.
      if (const auto notify = m_notifyHandlers.find({id, code}); notify != m_notifyHandlers.end()) {
        const CommandHandler handler = notify->second;
        handler();
        return 0;
      }
      const auto command = m_commandHandlers.find(id);
      // Command handlers take button clicks and messages with lParam 0, which is how menus and
      // accelerators send them; other control notifications fall through.
      if (command != m_commandHandlers.end() && (code == BN_CLICKED || lParam == 0)) {
        const CommandHandler handler = command->second;
        handler();
        return 0;
      }
      break;
    }
    case WM_TIMER:
      if (const auto timer = m_timerHandlers.find(wParam); timer != m_timerHandlers.end()) {
        const CommandHandler handler = timer->second;
        handler();
        return 0;
      }
      break;
    // Posted by CWndTimers from other threads, so the timer is set on the thread that owns the
    // window.
    case WM_FRAMEWORK_START_TIMER:
      ::SetTimer(m_hWnd, wParam, static_cast<UINT>(lParam), nullptr);
      return 0;
    case WM_FRAMEWORK_STOP_TIMER:
      ::KillTimer(m_hWnd, wParam);
      return 0;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam);
      // Menu items carry no control window, so only owner-drawn controls bound to an object are
      // asked to draw themselves.
      CWnd* control = item->CtlType == ODT_MENU ? nullptr : FromHandlePermanent(item->hwndItem);
      if (control != nullptr && control->DrawItem(item)) return TRUE;
      break;
    }
  }
  // Reached both for unmatched messages and for commands or timers that fell through with break,
  // so a generic OnMessage handler still sees them.
  if (const auto found = m_messageHandlers.find(message); found != m_messageHandlers.end()) {
    const MessageHandler handler = found->second;
    return handler(wParam, lParam);
  }
  return CallSuper(message, wParam, lParam);
}

LRESULT CALLBACK CWnd::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* wnd = FromHandlePermanent(hWnd);
  if (wnd == nullptr) return DefWindowProcA(hWnd, message, wParam, lParam);
  return wnd->Dispatch(message, wParam, lParam);
}

LRESULT CWnd::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  // The frame lives on this call's stack and links to the one it interrupts, which makes nested
  // SendMessage calls a chain.
  DispatchFrame frame{MSG{m_hWnd, message, wParam, lParam, 0, {}}, m_pFrame, false};
  m_pFrame = &frame;
  const LRESULT result = WindowProc(message, wParam, lParam);
  // The object is gone, so neither the frame pointer nor the cleanup below may be touched.
  if (frame.deleted) return result;
  m_pFrame = frame.outer;
  // The container is released before WM_NCDESTROY, because the controls' windows have not yet been
  // destroyed at this point.
  if (message == WM_DESTROY && m_pCtrlCont != nullptr) {
    delete m_pCtrlCont;  // closes the ActiveX controls while their windows still exist
    m_pCtrlCont = nullptr;
  }
  if (message == WM_NCDESTROY) {
    // Unbinding before PostNcDestroy means that an object deleted there has its destructor find no
    // window still bound.
    Unbind();
    PostNcDestroy();  // may delete this object
  }
  return result;
}
