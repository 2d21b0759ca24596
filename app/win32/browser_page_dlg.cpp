/*
 * Hosts one web page in a tab page. OnInitDialog creates the browser at the design rectangle
 * scaled to the window's DPI, hooks its before-navigate event and then navigates to the subclass's
 * PageAddress. WindowProc moves the browser again after a DPI change. Each navigation's URL is
 * narrowed to GBK and reduced by LinkTail; the navigation may be cancelled, and the tail is handed
 * to the tab selector when one was given.
 */
#include "app/win32/browser_page_dlg.h"

#include <utility>

#include "app/page_links.h"
#include "base/debug_trace.h"
#include "ui/framework/wide_text.h"
#include "ui/skin/window_dpi.h"

namespace {

constexpr RECT kBrowserPlace{0, 0, 730, 300};

}  // namespace

CBrowserPageDlg::CBrowserPageDlg(UINT nIDTemplate, UINT nBrowserID, CWnd* pParent, TabNameSelector selectTab)
    : CPageDlg(nIDTemplate, pParent), m_nBrowserID(nBrowserID), m_selectTab(std::move(selectTab)) {}

BOOL CBrowserPageDlg::OnInitDialog() {
  CPageDlg::OnInitDialog();
  m_browser.Create(this, m_nBrowserID, ScaledDesignRect(kBrowserPlace, WindowDpi(m_hWnd)), true);
  OnEvent(m_nBrowserID, kDispBeforeNavigate2,
          CWebBrowser2::OnBeforeNavigate2([this](const BeforeNavigate2Args& args) { OnBeforeNavigate2(args); }));
  m_browser.Navigate(PageAddress());
  return TRUE;
}

// The browser keeps filling the page when the main window moves to a monitor of another DPI.
LRESULT CBrowserPageDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DPICHANGED_AFTERPARENT) m_browser.Move(ScaledDesignRect(kBrowserPlace, WindowDpi(m_hWnd)));
  return CPageDlg::WindowProc(message, wParam, lParam);
}

BOOL CBrowserPageDlg::PreTranslateMessage(MSG* pMsg) {
  const WPARAM key = pMsg->wParam;
  // Returning TRUE drops these key-downs before CPageDlg's own translation can act on them.
  if (pMsg->message == WM_KEYDOWN && (key == VK_ESCAPE || key == VK_RETURN || key == VK_SPACE)) return TRUE;
  return CPageDlg::PreTranslateMessage(pMsg);
}

void CBrowserPageDlg::OnBeforeNavigate2(const BeforeNavigate2Args& args) {
  // A URL variant that is not a non-null BSTR is treated as empty rather than read.
  const bool text = args.URL->vt == VT_BSTR && args.URL->bstrVal != nullptr;
  const std::string url = text ? GbkFromWide(args.URL->bstrVal) : "";
  DebugTrace("szURL1 = %s", url.c_str());
  const std::string tail = LinkTail(url);
  DebugTrace("szURL2 = %s", tail.c_str());
  if (IsCancelledTabTail(tail)) *args.Cancel = VARIANT_TRUE;
  // The selector still runs for a cancelled navigation, after its cancel flag has been set.
  if (m_selectTab) m_selectTab(tail);
}
