#pragma once
// The container of a window's ActiveX controls: owns their sites and is the in-place frame the
// controls see. Its COM reference count does not decide its life: the window deletes it.
#include <windows.h>
#include <ole2.h>

#include <memory>
#include <vector>

class CWnd;
class COleControlSite;

class COleControlContainer : public IOleInPlaceFrame {
 public:
  // The container of pWnd made by the control-site manager; null when containment is not enabled.
  static COleControlContainer* Create(CWnd* pWnd);

  explicit COleControlContainer(CWnd* pWnd);
  virtual ~COleControlContainer();
  COleControlContainer(const COleControlContainer&) = delete;
  COleControlContainer& operator=(const COleControlContainer&) = delete;

  // Creates a control through a site of the manager and binds pWndCtrl to its window.
  BOOL CreateControl(CWnd* pWndCtrl, REFCLSID clsid, DWORD dwStyle, const RECT& rect, UINT nID);

  // What became of a message offered to the active control.
  enum class KeyRoute {
    kNotForControl,  // not a key message, or aimed outside the active control
    kTaken,          // the control's key translation took it
    kForControl,     // aimed at the control, which wants it delivered as typed
  };
  // Offers a key message aimed at the active control's window (or a window inside it) to that
  // control's key translation.
  KeyRoute PreTranslateKey(MSG* pMsg);

  CWnd* m_pWnd;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;
  // IOleWindow
  STDMETHODIMP GetWindow(HWND* phwnd) override;
  STDMETHODIMP ContextSensitiveHelp(BOOL fEnterMode) override;
  // IOleInPlaceUIWindow
  STDMETHODIMP GetBorder(LPRECT lprectBorder) override;
  STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
  STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS pborderwidths) override;
  STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* pActiveObject, LPCOLESTR pszObjName) override;
  // IOleInPlaceFrame
  STDMETHODIMP InsertMenus(HMENU hmenuShared, LPOLEMENUGROUPWIDTHS lpMenuWidths) override;
  STDMETHODIMP SetMenu(HMENU hmenuShared, HOLEMENU holemenu, HWND hwndActiveObject) override;
  STDMETHODIMP RemoveMenus(HMENU hmenuShared) override;
  STDMETHODIMP SetStatusText(LPCOLESTR pszStatusText) override;
  STDMETHODIMP EnableModeless(BOOL fEnable) override;
  STDMETHODIMP TranslateAccelerator(LPMSG lpmsg, WORD wID) override;

 private:
  // The control that is active in place, as it announced itself through SetActiveObject.
  IOleInPlaceActiveObject* m_pActiveObject = nullptr;
  std::vector<std::unique_ptr<COleControlSite>> m_sites;
  ULONG m_dwRef = 0;
};
