/*
 * Creates an ActiveX control, activates it in place inside the container's window, and connects
 * its default event interface to an embedded sink. CreateControl creates the object, sets this as
 * its client site, initializes it, activates it, reads its window and dispatch interface, then
 * shows it, connects events and binds the wrapper CWnd. ReleaseControl undoes this in reverse
 * order and unbinds the wrapper; both a failed creation and the destructor use it. Events arrive
 * in EventSink::Invoke and go to the container window's DispatchEvent with this site's control ID.
 */
#include "ui/framework/ole_control_site.h"

#include "ui/framework/ole_control_container.h"
#include "ui/framework/wnd.h"

COleControlSite::COleControlSite(COleControlContainer* pCtrlCont) : m_pCtrlCont(pCtrlCont) {}

COleControlSite::~COleControlSite() { ReleaseControl(); }

HRESULT COleControlSite::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, DWORD dwStyle, const RECT& rect, UINT nID) {
  // The ID and rectangle are stored first because the control can call GetWindowContext during
  // DoVerb and read m_rect.
  m_nID = nID;
  m_rect = rect;
  HRESULT hr =
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject, reinterpret_cast<void**>(&m_pObject));
  if (FAILED(hr)) return hr;
  // The client site is set before activation because activation calls back into it.
  m_pObject->SetClientSite(this);
  IPersistStreamInit* persist = nullptr;
  if (SUCCEEDED(m_pObject->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist)))) {
    // InitNew gives the control a fresh state; a control without IPersistStreamInit is used as it
    // is.
    persist->InitNew();
    persist->Release();
  }
  HWND container = m_pCtrlCont->m_pWnd->m_hWnd;
  // During in-place activation the control asks this site, through GetWindowContext, for its
  // frame, position and clip rectangles.
  hr = m_pObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, this, 0, container, &m_rect);
  if (SUCCEEDED(hr)) {
    hr = m_pObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&m_pInPlaceObject));
  }
  if (SUCCEEDED(hr)) hr = m_pInPlaceObject->GetWindow(&m_hWnd);
  // Whatever part of the setup succeeded is undone by ReleaseControl; success without a window is
  // reported as E_FAIL.
  if (FAILED(hr) || m_hWnd == nullptr) {
    ReleaseControl();
    return FAILED(hr) ? hr : E_FAIL;
  }
  // The result is not checked: a control without IDispatch leaves m_pDispatch null, so GetDispatch
  // returns null.
  m_pObject->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&m_pDispatch));
  // The control's window carries the control ID, like any child control created from a template.
  SetWindowLongPtrA(m_hWnd, GWLP_ID, static_cast<LONG_PTR>(nID));
  ::ShowWindow(m_hWnd, (dwStyle & WS_VISIBLE) != 0 ? SW_SHOWNA : SW_HIDE);
  // A control without class information or a matching connection point gets no event connection
  // and is still created.
  ConnectEvents();
  // The wrapper is bound only on success, so a failed creation leaves pWndCtrl untouched.
  m_pWndCtrl = pWndCtrl;
  pWndCtrl->m_hWnd = m_hWnd;
  pWndCtrl->m_pCtrlSite = this;
  return S_OK;
}

// The control's default source of events, as its class information names it.
void COleControlSite::ConnectEvents() {
  IProvideClassInfo2* info = nullptr;
  if (FAILED(m_pObject->QueryInterface(IID_IProvideClassInfo2, reinterpret_cast<void**>(&info)))) return;
  // The sink takes the source interface's IID, so a QueryInterface on the sink for that IID
  // succeeds when the control connects.
  const HRESULT hr = info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &m_eventSink.m_iid);
  info->Release();
  IConnectionPointContainer* points = nullptr;
  if (FAILED(hr) ||
      FAILED(m_pObject->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&points)))) {
    return;
  }
  // When Advise fails, the point is dropped so that ReleaseControl never calls Unadvise with a
  // cookie that was never given.
  if (SUCCEEDED(points->FindConnectionPoint(m_eventSink.m_iid, &m_pEventPoint)) &&
      FAILED(m_pEventPoint->Advise(&m_eventSink, &m_dwEventCookie))) {
    m_pEventPoint->Release();
    m_pEventPoint = nullptr;
  }
  points->Release();
}

void COleControlSite::ReleaseControl() {
  // Events are disconnected first so that none arrives during teardown; in-place deactivation
  // comes before Close, and SetClientSite(nullptr) removes the control's pointer back to this
  // site.
  if (m_pEventPoint != nullptr) {
    m_pEventPoint->Unadvise(m_dwEventCookie);
    m_pEventPoint->Release();
    m_pEventPoint = nullptr;
  }
  if (m_pDispatch != nullptr) m_pDispatch->Release();
  m_pDispatch = nullptr;
  if (m_pInPlaceObject != nullptr) {
    m_pInPlaceObject->InPlaceDeactivate();
    m_pInPlaceObject->Release();
    m_pInPlaceObject = nullptr;
  }
  if (m_pObject != nullptr) {
    m_pObject->Close(OLECLOSE_NOSAVE);
    m_pObject->SetClientSite(nullptr);
    m_pObject->Release();
    m_pObject = nullptr;
  }
  // The wrapper stops referring to the window and site being torn down; a wrapper that died first
  // has already been cut off by DetachWindow, so it is not touched.
  if (m_pWndCtrl != nullptr) {
    m_pWndCtrl->m_hWnd = nullptr;
    m_pWndCtrl->m_pCtrlSite = nullptr;
    m_pWndCtrl = nullptr;
  }
  m_hWnd = nullptr;
}

STDMETHODIMP COleControlSite::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // IOleClientSite and IOleInPlaceSite are separate bases, so each gets its own cast; IOleWindow
  // is reached through IOleInPlaceSite, its derived interface.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite)) {
    *ppv = static_cast<IOleClientSite*>(this);
  } else if (IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceSite)) {
    *ppv = static_cast<IOleInPlaceSite*>(this);
  } else {
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) COleControlSite::AddRef() { return ++m_dwRef; }
// As with the container, the count only reports and never deletes the site.
STDMETHODIMP_(ULONG) COleControlSite::Release() { return m_dwRef == 0 ? 0 : --m_dwRef; }

STDMETHODIMP COleControlSite::SaveObject() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::GetMoniker(DWORD, DWORD, IMoniker** ppmk) {
  if (ppmk != nullptr) *ppmk = nullptr;
  return E_NOTIMPL;
}
STDMETHODIMP COleControlSite::GetContainer(IOleContainer** ppContainer) {
  if (ppContainer != nullptr) *ppContainer = nullptr;
  // No IOleContainer is offered, so the control cannot enumerate other objects through this site.
  return E_NOINTERFACE;
}
STDMETHODIMP COleControlSite::ShowObject() { return S_OK; }
STDMETHODIMP COleControlSite::OnShowWindow(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::RequestNewObjectLayout() { return E_NOTIMPL; }

// The site's window is the container's window.
STDMETHODIMP COleControlSite::GetWindow(HWND* phwnd) { return m_pCtrlCont->GetWindow(phwnd); }
STDMETHODIMP COleControlSite::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::CanInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::OnInPlaceActivate() { return S_OK; }
STDMETHODIMP COleControlSite::OnUIActivate() { return S_OK; }

STDMETHODIMP COleControlSite::GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc,
                                               LPRECT lprcPosRect, LPRECT lprcClipRect,
                                               LPOLEINPLACEFRAMEINFO lpFrameInfo) {
  if (ppFrame == nullptr || ppDoc == nullptr || lprcPosRect == nullptr || lprcClipRect == nullptr ||
      lpFrameInfo == nullptr) {
    return E_POINTER;
  }
  *ppFrame = m_pCtrlCont;
  // The caller releases the frame it receives, so it is AddRef'ed; there is no document window,
  // and the position and clip rectangles are both the control's rectangle.
  m_pCtrlCont->AddRef();
  *ppDoc = nullptr;
  *lprcPosRect = m_rect;
  *lprcClipRect = m_rect;
  lpFrameInfo->fMDIApp = FALSE;
  lpFrameInfo->hwndFrame = m_pCtrlCont->m_pWnd->m_hWnd;
  // No accelerator table is shared with the control.
  lpFrameInfo->haccel = nullptr;
  lpFrameInfo->cAccelEntries = 0;
  return S_OK;
}

STDMETHODIMP COleControlSite::Scroll(SIZE) { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::OnUIDeactivate(BOOL) { return S_OK; }
STDMETHODIMP COleControlSite::OnInPlaceDeactivate() { return S_OK; }
STDMETHODIMP COleControlSite::DiscardUndoState() { return E_NOTIMPL; }
STDMETHODIMP COleControlSite::DeactivateAndUndo() { return E_NOTIMPL; }

STDMETHODIMP COleControlSite::OnPosRectChange(LPCRECT lprcPosRect) {
  if (lprcPosRect == nullptr) return E_POINTER;
  // The control asked to move or resize: the new rectangle is stored and handed back as both its
  // position and its clip.
  m_rect = *lprcPosRect;
  if (m_pInPlaceObject != nullptr) m_pInPlaceObject->SetObjectRects(&m_rect, &m_rect);
  return S_OK;
}

STDMETHODIMP COleControlSite::EventSink::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // m_iid stays IID_NULL until ConnectEvents sets it to the control's source interface.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) || IsEqualIID(riid, m_iid)) {
    *ppv = static_cast<IDispatch*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

// The sink is a member of the site, so it shares the site's count instead of keeping its own.
STDMETHODIMP_(ULONG) COleControlSite::EventSink::AddRef() { return m_pSite->AddRef(); }
STDMETHODIMP_(ULONG) COleControlSite::EventSink::Release() { return m_pSite->Release(); }

STDMETHODIMP COleControlSite::EventSink::GetTypeInfoCount(UINT* pctinfo) {
  if (pctinfo == nullptr) return E_POINTER;
  *pctinfo = 0;
  return S_OK;
}

STDMETHODIMP COleControlSite::EventSink::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
  if (ppTInfo != nullptr) *ppTInfo = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP COleControlSite::EventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

STDMETHODIMP COleControlSite::EventSink::Invoke(DISPID dispIdMember, REFIID, LCID, WORD, DISPPARAMS* pDispParams,
                                                VARIANT*, EXCEPINFO*, UINT*) {
  // Every event goes to the container's window, which picks a handler by control ID and dispatch
  // ID; the arguments stay in DISPPARAMS order, last argument first.
  CWnd* owner = m_pSite->m_pCtrlCont->m_pWnd;
  owner->DispatchEvent(m_pSite->m_nID, dispIdMember, pDispParams);
  // S_OK is returned whether or not any handler took the event.
  return S_OK;
}
