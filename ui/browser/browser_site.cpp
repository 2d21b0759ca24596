/*
 * Implements the browser control site. QueryInterface adds IDocHostUIHandler and IOleCommandTarget
 * to the framework site, and all interfaces share that site's reference count. Most handler
 * methods return fixed results that hold back the browser's own UI. Exec handles two doc host
 * commands: script errors are passed over, and a message is suppressed when its text, read through
 * the document, its window and the current event, holds " ActiveX ".
 */
#include "ui/browser/browser_site.h"

#include <mshtml.h>

#include <cwchar>

const GUID CGID_DocHostCommandGroup = {0xF38BC242, 0xB950, 0x11D1, {0x89, 0x18, 0x00, 0xC0, 0x4F, 0xC2, 0xC8, 0x36}};

namespace {

constexpr DWORD kHostFlags = DOCHOSTUIFLAG_NO3DBORDER | DOCHOSTUIFLAG_ENABLE_FORMS_AUTOCOMPLETE;  // 0x4004

// Does nothing when the caller passed no output variant.
void SetBool(VARIANT* variant, bool value) {
  if (variant == nullptr) return;
  variant->vt = VT_BOOL;
  variant->boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

// Releases a COM pointer at the end of a scope.
template <typename T>
struct Held {
  T* p = nullptr;
  ~Held() {
    if (p != nullptr) p->Release();
  }
  // The call writes p directly, so p must be null beforehand or the reference it held is never
  // released.
  void** Out() { return reinterpret_cast<void**>(&p); }
};

// The text of the message the browser is about to show: the "messageText" property of the
// current event of the document's window.
HRESULT ReadMessageText(VARIANT* pvaIn, VARIANT& text) {
  // punkVal is read for both IUnknown and IDispatch, since pdispVal shares its place in the union.
  if (pvaIn == nullptr || (pvaIn->vt != VT_UNKNOWN && pvaIn->vt != VT_DISPATCH) || pvaIn->punkVal == nullptr) {
    return E_INVALIDARG;
  }
  Held<IHTMLDocument2> document;
  HRESULT hr = pvaIn->punkVal->QueryInterface(IID_IHTMLDocument2, document.Out());
  Held<IHTMLWindow2> window;
  if (SUCCEEDED(hr)) hr = document.p->get_parentWindow(&window.p);
  Held<IHTMLEventObj> event;
  // A null window leaves hr successful but skips the event, so the function returns E_FAIL.
  if (SUCCEEDED(hr) && window.p != nullptr) hr = window.p->get_event(&event.p);
  if (FAILED(hr) || event.p == nullptr) return FAILED(hr) ? hr : E_FAIL;
  wchar_t name[] = L"messageText";
  LPOLESTR names[] = {name};
  DISPID dispid = DISPID_UNKNOWN;
  // messageText is found by name and read as a property through IDispatch. text receives the
  // value, and the caller must clear it.
  hr = event.p->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &dispid);
  if (FAILED(hr)) return hr;
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  return event.p->Invoke(dispid, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &text, nullptr, nullptr);
}

HRESULT ExecShowMessage(VARIANT* pvaIn, VARIANT* pvaOut) {
  VARIANT text;
  VariantInit(&text);
  const HRESULT hr = ReadMessageText(pvaIn, text);
  const bool quiet = SUCCEEDED(hr) && text.vt == VT_BSTR && text.bstrVal != nullptr &&
                     std::wcsstr(text.bstrVal, L" ActiveX ") != nullptr;
  // Cleared before any return so the BSTR from the property read is freed on every path.
  VariantClear(&text);
  if (FAILED(hr)) return OLECMDERR_E_NOTSUPPORTED;
  SetBool(pvaOut, quiet);
  // Not supported leaves the message to the browser's default handling. A quiet message returns
  // success with pvaOut set to true.
  return quiet ? hr : OLECMDERR_E_NOTSUPPORTED;
}

}  // namespace

CBrowserSite::CBrowserSite(COleControlContainer* pCtrlCont) : COleControlSite(pCtrlCont) {}

STDMETHODIMP CBrowserSite::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // static_cast picks the matching base-class pointer, since the site inherits from several
  // interfaces.
  if (IsEqualIID(riid, IID_IDocHostUIHandler)) {
    *ppv = static_cast<IDocHostUIHandler*>(this);
  } else if (IsEqualIID(riid, IID_IOleCommandTarget)) {
    *ppv = static_cast<IOleCommandTarget*>(this);
  } else {
    return COleControlSite::QueryInterface(riid, ppv);
  }
  AddRef();
  return S_OK;
}

// Both forward to the framework site so every interface shares one count.
STDMETHODIMP_(ULONG) CBrowserSite::AddRef() { return COleControlSite::AddRef(); }
STDMETHODIMP_(ULONG) CBrowserSite::Release() { return COleControlSite::Release(); }

// S_OK reports the menu as handled, so none is shown.
STDMETHODIMP CBrowserSite::ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) { return S_OK; }

STDMETHODIMP CBrowserSite::GetHostInfo(DOCHOSTUIINFO* pInfo) {
  if (pInfo == nullptr) return E_POINTER;
  // The other fields are left as the browser passed them.
  pInfo->dwFlags = kHostFlags;
  pInfo->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
  return S_OK;
}

STDMETHODIMP CBrowserSite::ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*, IOleInPlaceFrame*,
                                  IOleInPlaceUIWindow*) {
  return S_OK;
}
STDMETHODIMP CBrowserSite::HideUI() { return S_OK; }
STDMETHODIMP CBrowserSite::UpdateUI() { return S_OK; }
STDMETHODIMP CBrowserSite::EnableModeless(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::OnDocWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::OnFrameWindowActivate(BOOL) { return E_NOTIMPL; }
STDMETHODIMP CBrowserSite::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) { return E_NOTIMPL; }
// S_FALSE leaves every key to the browser.
STDMETHODIMP CBrowserSite::TranslateAccelerator(LPMSG, const GUID*, DWORD) { return S_FALSE; }
STDMETHODIMP CBrowserSite::GetOptionKeyPath(LPOLESTR*, DWORD) { return E_NOTIMPL; }

STDMETHODIMP CBrowserSite::GetDropTarget(IDropTarget*, IDropTarget** ppDropTarget) {
  if (ppDropTarget != nullptr) *ppDropTarget = nullptr;
  return S_OK;
}

STDMETHODIMP CBrowserSite::GetExternal(IDispatch** ppDispatch) {
  if (ppDispatch == nullptr) return E_POINTER;
  *ppDispatch = nullptr;
  return S_OK;
}

STDMETHODIMP CBrowserSite::TranslateUrl(DWORD, LPWSTR, LPWSTR* ppchURLOut) {
  // The output is set to null even though the method is not implemented, so the browser never
  // reads an unset pointer.
  if (ppchURLOut != nullptr) *ppchURLOut = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CBrowserSite::FilterDataObject(IDataObject*, IDataObject** ppDORet) {
  if (ppDORet != nullptr) *ppDORet = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP CBrowserSite::QueryStatus(const GUID*, ULONG, OLECMD*, OLECMDTEXT*) { return OLECMDERR_E_NOTSUPPORTED; }

STDMETHODIMP CBrowserSite::Exec(const GUID* pguidCmdGroup, DWORD nCmdID, DWORD, VARIANT* pvaIn, VARIANT* pvaOut) {
  // Commands with no group or from any other group are left to the browser.
  if (pguidCmdGroup == nullptr || !IsEqualGUID(*pguidCmdGroup, CGID_DocHostCommandGroup)) {
    return OLECMDERR_E_NOTSUPPORTED;
  }
  switch (nCmdID) {
    case OLECMDID_SHOWSCRIPTERROR:
      SetBool(pvaOut, true);  // keep running the page's scripts, show no dialog
      return S_OK;
    case OLECMDID_SHOWMESSAGE:
      return ExecShowMessage(pvaIn, pvaOut);
    default:
      return OLECMDERR_E_NOTSUPPORTED;
  }
}
