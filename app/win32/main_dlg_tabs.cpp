// The main window's six tabs: the tab buttons, the select operation of each tab, the link
// names that select them and the panels' link message.
#include <cstdio>

#include "app/page_links.h"
#include "app/win32/main_dlg.h"
#include "base/debug_trace.h"
#include "base/site.h"
#include "base/window_messages.h"
#include "codec/random_text.h"
#include "res/resource.h"
#include "ui/framework/wide_text.h"
#include "ui/framework/win_app.h"

namespace {

constexpr WPARAM kLoginLink = 7;
constexpr UINT_PTR kSideBrowserTimer = 20001;
constexpr UINT kSideBrowserDelay = 100;
constexpr int kQueryDigits = 4;

}  // namespace

const UINT CMainDlg::kTabButtons[kTabCount] = {IDC_TAB_NEWS,  IDC_TAB_BONUS,     IDC_TAB_NAMING,
                                               IDC_TAB_VIDEO, IDC_TAB_SIGNATURE, IDC_TAB_GIFTS};

void CMainDlg::BindTabs() {
  for (int tab = 1; tab <= kTabCount; ++tab) {
    OnCommand(kTabButtons[tab - 1], [this, tab] { SelectTab(tab); });
  }
  OnMessage(WM_PANEL_LINK, [this](WPARAM wParam, LPARAM) { return OnPanelLink(wParam); });
  OnTimer(kSideBrowserTimer, [this] {
    KillTimer(kSideBrowserTimer);
    m_sideBrowser.Navigate(std::string(kSiteUrl) + kSideBrowserPath);
  });
  SetTimer(kSideBrowserTimer, kSideBrowserDelay);
}

HWND CMainDlg::TabWindow(int window) const {
  if (window == kSideBrowser) return m_sideBrowser.m_browser.m_hWnd;
  if (window == kLoginPanel) return m_pLoginPanel != nullptr ? m_pLoginPanel->m_hWnd : nullptr;
  if (window == kBonusPanel) return m_pBonusPanel != nullptr ? m_pBonusPanel->m_hWnd : nullptr;
  return m_pages[window] != nullptr ? m_pages[window]->m_hWnd : nullptr;
}

CWebPanelDlg* CMainDlg::WebPanel(int window) const {
  const bool isWebPanel = window == kSignaturePanel || window == kGiftPagePanel || window == kGiftSidePanel;
  return isWebPanel ? static_cast<CWebPanelDlg*>(m_pages[window].get()) : nullptr;
}

// Shows the tab's windows and hides the others (each only if it exists); entering tab 6 from
// another tab reloads the gift page.
void CMainDlg::SelectTab(int tab) {
  const TabSelection selection = ::SelectTab(tab, m_nCurrentTab);
  for (int window = 0; window < kTabWindowCount; ++window) {
    if (window == kSideBrowser) {
      m_sideBrowser.Show(selection.shown[window]);
      continue;
    }
    HWND hWnd = TabWindow(window);
    if (hWnd != nullptr) ::ShowWindow(hWnd, selection.shown[window] ? SW_SHOWNA : SW_HIDE);
  }
  if (selection.refreshGiftPage) RefreshGiftPage();
  m_nCurrentTab = tab;
}

void CMainDlg::RefreshGiftPage() {
  CWebPanelDlg* panel = WebPanel(kGiftPagePanel);
  if (panel == nullptr || panel->m_hWnd == nullptr) return;
  const std::string first = RandomNumberText(kQueryDigits, true);
  const std::string second = RandomNumberText(kQueryDigits, true);
  panel->HideBrowser();
  panel->NavigateDeferred(GiftPageAddress(LoadText(IDS_GIFT_PAGE_URL), first, second));
}

// Links to tabs 1 to 4 switch the tab instead of loading; any other link loads.
void CMainDlg::OnSideBrowserBeforeNavigate2(const BeforeNavigate2Args& args) {
  const bool text = args.URL->vt == VT_BSTR && args.URL->bstrVal != nullptr;
  const std::string url = text ? GbkFromWide(args.URL->bstrVal) : "";
  DebugTrace("szURL1 = %s", url.c_str());
  const std::string tail = LinkTail(url);
  DebugTrace("szURL2 = %s", tail.c_str());
  if (!IsCancelledTabTail(tail)) return;
  *args.Cancel = VARIANT_TRUE;
  SelectTabByName(tail);
}

void CMainDlg::SelectTabByName(const std::string& name) {
  const int tab = TabNumberOfName(name);
  if (tab == 0) return;
  SelectTab(tab);
  CheckTabButton(tab);
}

// The tab's button checked, the other five not.
void CMainDlg::CheckTabButton(int tab) {
  for (int i = 0; i < kTabCount; ++i) {
    ::SendMessageA(GetDlgItem(static_cast<int>(kTabButtons[i])), BM_SETCHECK,
                   i + 1 == tab ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

// 1 to 6 selects that tab; 7 asks the login panel for the login; anything else does nothing.
LRESULT CMainDlg::OnPanelLink(WPARAM tab) {
  if (tab >= 1 && tab <= kTabCount) {
    char name[16];
    std::snprintf(name, sizeof name, LoadText(IDS_TAB_NAME).c_str(), static_cast<int>(tab));
    SelectTabByName(name);
  } else if (tab == kLoginLink) {
    HWND loginPanel = TabWindow(kLoginPanel);
    if (loginPanel != nullptr) ::PostMessageA(loginPanel, WM_LOGIN_REQUEST, 0, 0);
  }
  return 0;
}
