#pragma once
// The Web Browser ActiveX control as a child window: navigation and properties through its
// dispatch interface; its events reach the owning window's handlers by control ID and dispatch ID.
#include "ui/framework/wnd.h"

#include <functional>
#include <string>

// Dispatch IDs of the control's events that the tool's windows handle.
constexpr DISPID kDispBeforeNavigate2 = 250;
constexpr DISPID kDispNewWindow2 = 251;
constexpr DISPID kDispNavigateComplete2 = 252;

struct BeforeNavigate2Args {
  IDispatch* pDisp;
  VARIANT* URL;
  VARIANT* Flags;
  VARIANT* TargetFrameName;
  VARIANT* PostData;
  VARIANT* Headers;
  VARIANT_BOOL* Cancel;
};

struct NewWindow2Args {
  IDispatch** ppDisp;
  VARIANT_BOOL* Cancel;
};

struct NavigateComplete2Args {
  IDispatch* pDisp;
  VARIANT* URL;
};

class CWebBrowser2 : public CWnd {
 public:
  static constexpr const char* kRuntimeClassName = "CWebBrowser2";
  static const CLSID kClsid;  // {8856F961-340A-11D0-A96B-00C04FD705A2}

  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // Navigate (dispatch ID 104) with the URL and four empty optional arguments.
  HRESULT Navigate(const std::string& url);
  // The Application property (200): the control's dispatch interface, AddRef'ed; null on failure.
  IDispatch* GetApplication();
  // The RegisterAsBrowser property (552).
  HRESULT SetRegisterAsBrowser(BOOL bRegister);

  // Event handlers for CWnd::OnEvent that read the event's arguments; events whose arguments do
  // not have the documented types are ignored.
  static CWnd::EventHandler OnBeforeNavigate2(std::function<void(const BeforeNavigate2Args&)> handler);
  static CWnd::EventHandler OnNewWindow2(std::function<void(const NewWindow2Args&)> handler);
  static CWnd::EventHandler OnNavigateComplete2(std::function<void(const NavigateComplete2Args&)> handler);

 private:
  HRESULT Invoke(DISPID dispid, WORD wFlags, DISPPARAMS& params, VARIANT* pResult);
};
