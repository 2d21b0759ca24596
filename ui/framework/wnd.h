#pragma once
// Window objects: a C++ object bound to a window. Messages are dispatched by number, commands and
// control notifications by control ID, timers by timer ID and ActiveX events by control ID and
// dispatch ID; whatever no table takes goes to the window's own procedure.
#include <windows.h>
#include <oaidl.h>

#include <functional>
#include <map>
#include <string>
#include <utility>

class COleControlContainer;
class COleControlSite;

class CWnd {
 public:
  CWnd() = default;
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;

  // The object bound to a window by this framework, or null.
  static CWnd* FromHandlePermanent(HWND hWnd);

  // Binds an existing window (a control of a dialog) to this object: its messages come here first.
  BOOL SubclassWindow(HWND hWnd);
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  using MessageHandler = std::function<LRESULT(WPARAM, LPARAM)>;
  using CommandHandler = std::function<void()>;
  using EventHandler = std::function<void(DISPPARAMS*)>;
  // Handlers by message number; by control or menu ID for clicks and menu commands; by control
  // ID and notification code; by timer ID; by control ID and dispatch ID for ActiveX events.
  void OnMessage(UINT message, MessageHandler handler);
  void OnCommand(UINT nID, CommandHandler handler);
  void OnNotify(UINT nID, UINT nCode, CommandHandler handler);
  void OnTimer(UINT_PTR nIDEvent, CommandHandler handler);
  void OnEvent(UINT nID, DISPID dispid, EventHandler handler);

  // Hands an event of the ActiveX control nID to its handler; FALSE when none takes it.
  BOOL DispatchEvent(UINT nID, DISPID dispid, DISPPARAMS* pParams);

  // Called before a message of this window or its children is dispatched; TRUE drops it.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Offers a message to the windows from its target up to `top`; TRUE when one of them took it.
  // A key aimed at an ActiveX control (a web page's form field) belongs to the control: it goes to
  // the control's own key translation and, when that leaves it, is delivered as typed; no window's
  // key filter above the control sees it (Space and Enter reach the page). Delivered, it counts as
  // taken.
  static BOOL WalkPreTranslateTree(HWND top, MSG* pMsg);

  // The window's default processing of the message being handled; 0 outside a handler.
  LRESULT Default();
  // Owner-drawn controls draw themselves: the parent hands WM_DRAWITEM back to them.
  virtual BOOL DrawItem(LPDRAWITEMSTRUCT) { return FALSE; }

  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse);
  BOOL KillTimer(UINT_PTR nIDEvent);

  // Creates an ActiveX control as a child window of pParent through the control-site manager.
  BOOL CreateControl(REFCLSID clsid, DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
  COleControlSite* GetControlSite() const { return m_pCtrlSite; }

  HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  HWND GetParent() const { return ::GetParent(m_hWnd); }
  LONG_PTR GetStyle() const { return GetWindowLongPtrA(m_hWnd, GWL_STYLE); }
  // Changes the style bits; with swpFlags the frame is recalculated through SetWindowPos.
  void ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  void ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  std::string GetWindowText() const;
  void SetWindowText(const std::string& text) { ::SetWindowTextA(m_hWnd, text.c_str()); }
  RECT GetClientRect() const;
  RECT GetWindowRect() const;
  // The window's rectangle in its parent's client coordinates.
  RECT GetRectInParent() const;
  void Invalidate(BOOL bErase = TRUE) { InvalidateRect(m_hWnd, nullptr, bErase); }
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  BOOL SetWindowPos(HWND after, int x, int y, int cx, int cy, UINT flags) {
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
  }
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::SendMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return ::PostMessageA(m_hWnd, message, wParam, lParam);
  }
  BOOL DestroyWindow();

 protected:
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // After a window has been bound by SubclassWindow.
  virtual void PreSubclassWindow() {}
  // After the last message of the window. It may delete the object: nothing of it is used after.
  virtual void PostNcDestroy() {}

  // The window's procedure before it was bound; ::DefWindowProc when there was none.
  LRESULT CallSuper(UINT message, WPARAM wParam, LPARAM lParam);

  COleControlContainer* m_pCtrlCont = nullptr;
  COleControlSite* m_pCtrlSite = nullptr;

 private:
  // One message being handled, on the dispatching stack. The destructor marks every open frame,
  // so that a handler may delete the object: its dispatch then uses nothing of it any more.
  struct DispatchFrame {
    MSG msg;
    DispatchFrame* outer;
    bool deleted;
  };

  static LRESULT CALLBACK WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Dispatch(UINT message, WPARAM wParam, LPARAM lParam);
  void Bind(HWND hWnd);
  void Unbind();
  friend class COleControlSite;

  WNDPROC m_pfnSuper = nullptr;
  DispatchFrame* m_pFrame = nullptr;  // the innermost message being handled
  std::map<UINT, MessageHandler> m_messageHandlers;
  std::map<UINT, CommandHandler> m_commandHandlers;
  std::map<std::pair<UINT, UINT>, CommandHandler> m_notifyHandlers;
  std::map<UINT_PTR, CommandHandler> m_timerHandlers;
  std::map<std::pair<UINT, DISPID>, EventHandler> m_eventHandlers;
};
