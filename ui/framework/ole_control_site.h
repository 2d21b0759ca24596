#pragma once
// The site of one ActiveX control: creates it, activates it in place in the container's window,
// and hands its events to that window by control ID. Its COM reference count does not decide its
// life: the container deletes it, which closes the control.
#include <windows.h>
#include <ocidl.h>
#include <ole2.h>

class CWnd;
class COleControlContainer;

class COleControlSite : public IOleClientSite, public IOleInPlaceSite {
 public:
  explicit COleControlSite(COleControlContainer* pCtrlCont);
  virtual ~COleControlSite();
  COleControlSite(const COleControlSite&) = delete;
  COleControlSite& operator=(const COleControlSite&) = delete;

  HRESULT CreateControl(CWnd* pWndCtrl, REFCLSID clsid, DWORD dwStyle, const RECT& rect, UINT nID);
  // The control's dispatch interface (not AddRef'ed), null before the control exists.
  IDispatch* GetDispatch() const { return m_pDispatch; }
  // The window wrapper goes away before the control.
  void DetachWindow() { m_pWndCtrl = nullptr; }

  COleControlContainer* m_pCtrlCont;
  UINT m_nID = 0;
  HWND m_hWnd = nullptr;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleClientSite
  STDMETHODIMP SaveObject() override;
  STDMETHODIMP GetMoniker(DWORD dwAssign, DWORD dwWhichMoniker, IMoniker** ppmk) override;
  STDMETHODIMP GetContainer(IOleContainer** ppContainer) override;
  STDMETHODIMP ShowObject() override;
  STDMETHODIMP OnShowWindow(BOOL fShow) override;
  STDMETHODIMP RequestNewObjectLayout() override;
  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
  // IOleInPlaceSite
  STDMETHODIMP CanInPlaceActivate() override;
  STDMETHODIMP OnInPlaceActivate() override;
  STDMETHODIMP OnUIActivate() override;
  STDMETHODIMP GetWindowContext(IOleInPlaceFrame** ppFrame, IOleInPlaceUIWindow** ppDoc, LPRECT lprcPosRect,
                                LPRECT lprcClipRect, LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
  STDMETHODIMP Scroll(SIZE scrollExtant) override;
  STDMETHODIMP OnUIDeactivate(BOOL fUndoable) override;
  STDMETHODIMP OnInPlaceDeactivate() override;
  STDMETHODIMP DiscardUndoState() override;
  STDMETHODIMP DeactivateAndUndo() override;
  STDMETHODIMP OnPosRectChange(LPCRECT lprcPosRect) override;

  // Receives the control's events and hands them to the container's window.
  class EventSink : public IDispatch {
   public:
    explicit EventSink(COleControlSite* pSite) : m_pSite(pSite) {}
    virtual ~EventSink() = default;
    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetTypeInfoCount(UINT* pctinfo) override;
    STDMETHODIMP GetTypeInfo(UINT iTInfo, LCID lcid, ITypeInfo** ppTInfo) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* rgszNames, UINT cNames, LCID lcid, DISPID* rgDispId) override;
    STDMETHODIMP Invoke(DISPID dispIdMember, REFIID riid, LCID lcid, WORD wFlags, DISPPARAMS* pDispParams,
                        VARIANT* pVarResult, EXCEPINFO* pExcepInfo, UINT* puArgErr) override;
    IID m_iid = IID_NULL;

   private:
    COleControlSite* m_pSite;
  };
  EventSink m_eventSink{this};

 private:
  void ConnectEvents();
  void ReleaseControl();

  CWnd* m_pWndCtrl = nullptr;
  IOleObject* m_pObject = nullptr;
  IOleInPlaceObject* m_pInPlaceObject = nullptr;
  IDispatch* m_pDispatch = nullptr;
  IConnectionPoint* m_pEventPoint = nullptr;
  DWORD m_dwEventCookie = 0;
  RECT m_rect{};
  ULONG m_dwRef = 0;
};
