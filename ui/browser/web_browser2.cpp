/*
 * Drives the Web Browser control through its IDispatch interface. Create makes the control by
 * class id. Navigate, GetApplication and SetRegisterAsBrowser build DISPPARAMS for Invoke, which
 * goes through the control site's dispatch. The On methods wrap typed handlers as event handlers
 * that check each event's argument types before passing on pointers into its variants.
 */
#include "ui/browser/web_browser2.h"

#include <utility>

#include "ui/framework/ole_control_site.h"
#include "ui/framework/wide_text.h"

namespace {

constexpr DISPID kDispNavigate = 104;
constexpr DISPID kDispApplication = 200;
constexpr DISPID kDispRegisterAsBrowser = 552;

// Arguments arrive last first.
bool HasTypes(const DISPPARAMS* params, std::initializer_list<VARTYPE> types) {
  // types is given in call order: with {A, B}, rgvarg[1] must be A and rgvarg[0] must be B.
  if (params == nullptr || params->cArgs != types.size()) return false;
  UINT index = params->cArgs;
  for (VARTYPE type : types) {
    if (params->rgvarg[--index].vt != type) return false;
  }
  return true;
}

// Position 0 is the first argument in call order, stored at rgvarg[cArgs - 1].
VARIANT& Arg(DISPPARAMS* params, UINT position) { return params->rgvarg[params->cArgs - 1 - position]; }

}  // namespace

const CLSID CWebBrowser2::kClsid = {0x8856F961, 0x340A, 0x11D0, {0xA9, 0x6B, 0x00, 0xC0, 0x4F, 0xD7, 0x05, 0xA2}};

BOOL CWebBrowser2::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(kClsid, dwStyle, rect, pParentWnd, nID);
}

HRESULT CWebBrowser2::Invoke(DISPID dispid, WORD wFlags, DISPPARAMS& params, VARIANT* pResult) {
  IDispatch* dispatch = m_pCtrlSite != nullptr ? m_pCtrlSite->GetDispatch() : nullptr;
  // Fails while there is no control site or no dispatch.
  if (dispatch == nullptr) return E_UNEXPECTED;
  return dispatch->Invoke(dispid, IID_NULL, LOCALE_USER_DEFAULT, wFlags, &params, pResult, nullptr, nullptr);
}

HRESULT CWebBrowser2::Navigate(const std::string& url) {
  VARIANT empty[4];
  VARIANT args[5];
  // args[0] to args[3] are the four optional arguments, each passed by reference to an empty
  // variant. Since arguments arrive last first, args[4] holds the URL.
  for (int i = 0; i < 4; ++i) {
    VariantInit(&empty[i]);
    VariantInit(&args[i]);
    args[i].vt = VT_VARIANT | VT_BYREF;
    args[i].pvarVal = &empty[i];
  }
  VariantInit(&args[4]);
  args[4].vt = VT_BSTR;
  args[4].bstrVal = SysAllocString(WideFromGbk(url).c_str());
  DISPPARAMS params{args, nullptr, 5, 0};
  const HRESULT hr = Invoke(kDispNavigate, DISPATCH_METHOD, params, nullptr);
  // Only the URL's BSTR needs freeing; the empty variants own nothing.
  VariantClear(&args[4]);
  return hr;
}

IDispatch* CWebBrowser2::GetApplication() {
  DISPPARAMS params{nullptr, nullptr, 0, 0};
  VARIANT result;
  VariantInit(&result);
  if (FAILED(Invoke(kDispApplication, DISPATCH_PROPERTYGET, params, &result))) return nullptr;
  if (result.vt != VT_DISPATCH) {
    VariantClear(&result);
    return nullptr;
  }
  // The reference held in the result passes to the caller, who must release it.
  return result.pdispVal;
}

HRESULT CWebBrowser2::SetRegisterAsBrowser(BOOL bRegister) {
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BOOL;
  value.boolVal = bRegister ? VARIANT_TRUE : VARIANT_FALSE;
  // A property put needs DISPID_PROPERTYPUT as its single named argument.
  DISPID named = DISPID_PROPERTYPUT;
  DISPPARAMS params{&value, &named, 1, 1};
  return Invoke(kDispRegisterAsBrowser, DISPATCH_PROPERTYPUT, params, nullptr);
}

CWnd::EventHandler CWebBrowser2::OnBeforeNavigate2(std::function<void(const BeforeNavigate2Args&)> handler) {
  return [handler = std::move(handler)](DISPPARAMS* p) {
    constexpr VARTYPE kRef = VT_VARIANT | VT_BYREF;
    // An event whose seven argument types differ is ignored, and the handler is not called.
    if (!HasTypes(p, {VT_DISPATCH, kRef, kRef, kRef, kRef, kRef, VT_BOOL | VT_BYREF})) return;
    // The pointers point into the event's variants, so they are valid only during the call; the
    // handler can write back through the by-reference ones.
    handler({Arg(p, 0).pdispVal, Arg(p, 1).pvarVal, Arg(p, 2).pvarVal, Arg(p, 3).pvarVal, Arg(p, 4).pvarVal,
             Arg(p, 5).pvarVal, Arg(p, 6).pboolVal});
  };
}

CWnd::EventHandler CWebBrowser2::OnNewWindow2(std::function<void(const NewWindow2Args&)> handler) {
  return [handler = std::move(handler)](DISPPARAMS* p) {
    if (!HasTypes(p, {VT_DISPATCH | VT_BYREF, VT_BOOL | VT_BYREF})) return;
    handler({Arg(p, 0).ppdispVal, Arg(p, 1).pboolVal});
  };
}

CWnd::EventHandler CWebBrowser2::OnNavigateComplete2(std::function<void(const NavigateComplete2Args&)> handler) {
  return [handler = std::move(handler)](DISPPARAMS* p) {
    if (!HasTypes(p, {VT_DISPATCH, VT_VARIANT | VT_BYREF})) return;
    handler({Arg(p, 0).pdispVal, Arg(p, 1).pvarVal});
  };
}
