/*
 * Holds two browser controls that OnInitDialog creates with an empty rectangle and binds to
 * private handlers by control identifier. When MatchingPanelLinks matches a page address against
 * the configured suffixes, the link is posted to the notify window and the navigation is
 * cancelled. New windows that the page opens are redirected into the hidden popup browser. Each of
 * the popup's navigations is handed to the shell and then cancelled. NavigateDeferred stores the
 * address and lets a zero-delay timer navigate.
 */
#include "app/win32/web_panel_dlg.h"

#include "app/page_links.h"
#include "base/debug_trace.h"
#include "res/resource.h"
#include "ui/framework/wide_text.h"

namespace {

constexpr UINT_PTR kDeferredNavigationTimer = 3036;
constexpr RECT kNoPlace{0, 0, 0, 0};

std::string UrlOf(const BeforeNavigate2Args& args) {
  // A missing or non-string URL becomes the empty string.
  return args.URL->vt == VT_BSTR && args.URL->bstrVal != nullptr ? GbkFromWide(args.URL->bstrVal) : "";
}

}  // namespace

CWebPanelDlg::CWebPanelDlg(CWnd* pParent, platform::Shell* pShell)
    : CPageDlg(IDD_WEB_PANEL, pParent), m_pShell(pShell != nullptr ? pShell : &platform::SystemShell()) {}

BOOL CWebPanelDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_pageBrowser.Create(this, IDC_PANEL_BROWSER, kNoPlace, false);
  m_popupBrowser.Create(WS_CHILD, kNoPlace, this, IDC_POPUP_BROWSER);
  OnEvent(IDC_PANEL_BROWSER, kDispBeforeNavigate2,
          CWebBrowser2::OnBeforeNavigate2([this](const BeforeNavigate2Args& a) { OnPageBeforeNavigate2(a); }));
  OnEvent(IDC_PANEL_BROWSER, kDispNewWindow2,
          CWebBrowser2::OnNewWindow2([this](const NewWindow2Args& a) { OnPageNewWindow2(a); }));
  OnEvent(IDC_POPUP_BROWSER, kDispBeforeNavigate2,
          CWebBrowser2::OnBeforeNavigate2([this](const BeforeNavigate2Args& a) { OnPopupBeforeNavigate2(a); }));
  // The timer is killed first, so it fires once per burst. If NavigateDeferred is called twice
  // before it fires, only the second address is loaded.
  OnTimer(kDeferredNavigationTimer, [this] {
    KillTimer(kDeferredNavigationTimer);
    m_pageBrowser.Navigate(m_strPendingUrl);
  });
  return TRUE;
}

void CWebPanelDlg::SetBrowserRect(int left, int top, int right, int bottom) {
  m_pageBrowser.Move(RECT{left, top, right, bottom});
  m_pageBrowser.Show(true);
}

void CWebPanelDlg::SetNotifyTarget(HWND hNotify, UINT nMessage) {
  m_hNotify = hNotify;
  m_nNotifyMessage = nMessage;
}

void CWebPanelDlg::SetLinkSuffixes(const std::vector<std::string>& suffixes) { m_linkSuffixes = suffixes; }

void CWebPanelDlg::NavigateDeferred(const std::string& url) {
  m_strPendingUrl = url;
  SetTimer(kDeferredNavigationTimer, 0);
}

void CWebPanelDlg::HideBrowser() { m_pageBrowser.ExpectPage(); }

void CWebPanelDlg::OnPageBeforeNavigate2(const BeforeNavigate2Args& args) {
  const std::string url = UrlOf(args);
  // Cancelling does not return early, so the address is still checked against the suffixes.
  if (url == kVoidScriptLink) *args.Cancel = VARIANT_TRUE;
  // Each matching link posts its own message, with the link number as wParam. The notify window
  // handles it later, and any match keeps the page where it is.
  for (unsigned link : MatchingPanelLinks(url, m_linkSuffixes)) {
    ::PostMessageA(m_hNotify, m_nNotifyMessage, link, 0);
    *args.Cancel = VARIANT_TRUE;
  }
}

// The page's new window is the hidden popup browser.
void CWebPanelDlg::OnPageNewWindow2(const NewWindow2Args& args) {
  m_popupBrowser.SetRegisterAsBrowser(TRUE);
  *args.ppDisp = m_popupBrowser.GetApplication();
}

void CWebPanelDlg::OnPopupBeforeNavigate2(const BeforeNavigate2Args& args) {
  const std::string url = UrlOf(args);
  if (IsWebAddress(url)) {
    // The popup never loads anything, and only addresses that IsWebAddress accepts reach the
    // user's browser.
    m_pShell->Open("open", url, platform::kShowNormal);
  } else {
    DebugTrace("popup address not opened: %s", url.c_str());
  }
  *args.Cancel = VARIANT_TRUE;
}
