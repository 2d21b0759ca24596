/*
 * Holds a window's control sites and acts as the in-place frame that the controls call back into.
 * CreateControl gets each site from the global control-site manager and keeps it only if the
 * control was created. PreTranslateKey routes key messages to the control that last announced
 * itself through SetActiveObject. The frame methods give controls no toolbar space and accept menu
 * and status-text requests without acting on them.
 */
#include "ui/framework/ole_control_container.h"

#include "ui/framework/occ_manager.h"
#include "ui/framework/ole_control_site.h"
#include "ui/framework/win_app.h"
#include "ui/framework/wnd.h"

COleControlContainer* COleControlContainer::Create(CWnd* pWnd) {
  COccManager* manager = AfxGetOccManager();
  return manager == nullptr ? nullptr : manager->CreateContainer(pWnd);
}

COleControlContainer::COleControlContainer(CWnd* pWnd) : m_pWnd(pWnd) {}

// The controls close first: closing may still announce that none is active.
COleControlContainer::~COleControlContainer() {
  m_sites.clear();
  // Gives back the reference taken in SetActiveObject.
  if (m_pActiveObject != nullptr) m_pActiveObject->Release();
}

BOOL COleControlContainer::CreateControl(CWnd* pWndCtrl, REFCLSID clsid, DWORD dwStyle, const RECT& rect, UINT nID) {
  COccManager* manager = AfxGetOccManager();
  if (manager == nullptr) return FALSE;
  const CControlCreationInfo info{clsid, nID};
  // The unique_ptr owns the site from here on, so a failed creation deletes it, and that deletion
  // releases whatever the control had acquired.
  std::unique_ptr<COleControlSite> site(manager->CreateSite(this, &info));
  if (!site || FAILED(site->CreateControl(pWndCtrl, clsid, dwStyle, rect, nID))) return FALSE;
  m_sites.push_back(std::move(site));
  return TRUE;
}

COleControlContainer::KeyRoute COleControlContainer::PreTranslateKey(MSG* pMsg) {
  if (m_pActiveObject == nullptr || pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) {
    return KeyRoute::kNotForControl;
  }
  HWND control = nullptr;
  // A failed call or a null window means the key takes the normal path.
  if (FAILED(m_pActiveObject->GetWindow(&control)) || control == nullptr) return KeyRoute::kNotForControl;
  // Keys aimed at windows inside the control count too, not only the control's own window.
  if (pMsg->hwnd != control && !IsChild(control, pMsg->hwnd)) return KeyRoute::kNotForControl;
  IOleInPlaceActiveObject* active = m_pActiveObject;
  active->AddRef();  // the translation may change the active object
  const HRESULT hr = active->TranslateAccelerator(pMsg);
  active->Release();
  // S_OK means the control consumed the key; any other result, such as S_FALSE, means the message
  // should be dispatched as usual.
  return hr == S_OK ? KeyRoute::kTaken : KeyRoute::kForControl;
}

STDMETHODIMP COleControlContainer::QueryInterface(REFIID riid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  // All four interfaces are served by the single IOleInPlaceFrame base, since each one derives
  // from the one before it.
  if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow) || IsEqualIID(riid, IID_IOleInPlaceUIWindow) ||
      IsEqualIID(riid, IID_IOleInPlaceFrame)) {
    *ppv = static_cast<IOleInPlaceFrame*>(this);
    AddRef();
    return S_OK;
  }
  *ppv = nullptr;
  return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleControlContainer::AddRef() { return ++m_dwRef; }
// The count only reports: reaching zero deletes nothing, and it never drops below zero.
STDMETHODIMP_(ULONG) COleControlContainer::Release() { return m_dwRef == 0 ? 0 : --m_dwRef; }

STDMETHODIMP COleControlContainer::GetWindow(HWND* phwnd) {
  if (phwnd == nullptr) return E_POINTER;
  *phwnd = m_pWnd->m_hWnd;
  return S_OK;
}

STDMETHODIMP COleControlContainer::ContextSensitiveHelp(BOOL) { return E_NOTIMPL; }
// INPLACE_E_NOTOOLSPACE tells a control that the frame gives no room for its toolbars.
STDMETHODIMP COleControlContainer::GetBorder(LPRECT) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlContainer::RequestBorderSpace(LPCBORDERWIDTHS) { return INPLACE_E_NOTOOLSPACE; }
STDMETHODIMP COleControlContainer::SetBorderSpace(LPCBORDERWIDTHS) { return S_OK; }
// The new object is AddRef'ed before the old one is released, so passing the same object again
// never drops it to zero in between.
STDMETHODIMP COleControlContainer::SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR) {
  if (pActiveObject != nullptr) pActiveObject->AddRef();
  if (m_pActiveObject != nullptr) m_pActiveObject->Release();
  m_pActiveObject = pActiveObject;
  return S_OK;
}
STDMETHODIMP COleControlContainer::InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) { return S_OK; }
STDMETHODIMP COleControlContainer::SetMenu(HMENU, HOLEMENU, HWND) { return S_OK; }
STDMETHODIMP COleControlContainer::RemoveMenus(HMENU) { return S_OK; }
STDMETHODIMP COleControlContainer::SetStatusText(LPCOLESTR) { return S_OK; }
STDMETHODIMP COleControlContainer::EnableModeless(BOOL) { return S_OK; }
// S_FALSE: the frame has no accelerators of its own.
STDMETHODIMP COleControlContainer::TranslateAccelerator(LPMSG, WORD) { return S_FALSE; }
