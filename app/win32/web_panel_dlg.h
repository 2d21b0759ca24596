#pragma once
// A web panel of the main window: a page browser whose links are reported to a notify window by
// suffix (ignoring case), and a hidden popup browser that catches the page's new windows and hands
// their addresses to the user's own browser. "javascript:;" links are cancelled.
#include <string>
#include <vector>

#include "app/win32/page_browser.h"
#include "app/win32/page_dlg.h"
#include "platform/shell.h"

class CWebPanelDlg : public CPageDlg {
 public:
  explicit CWebPanelDlg(CWnd* pParent, platform::Shell* pShell = nullptr);

  // Moves the page browser to (left, top) with the size right - left by bottom - top, and shows it.
  void SetBrowserRect(int left, int top, int right, int bottom);
  void SetNotifyTarget(HWND hNotify, UINT nMessage);
  void SetLinkSuffixes(const std::vector<std::string>& suffixes);
  // Navigates the page browser once the messages queued now have been handled.
  void NavigateDeferred(const std::string& url);
  void HideBrowser();

  const std::string& PendingAddress() const { return m_strPendingUrl; }
  CPageBrowser& PageBrowser() { return m_pageBrowser; }
  CWebBrowser2& PopupBrowser() { return m_popupBrowser; }

 protected:
  BOOL OnInitDialog() override;

 private:
  void OnPageBeforeNavigate2(const BeforeNavigate2Args& args);
  void OnPageNewWindow2(const NewWindow2Args& args);
  void OnPopupBeforeNavigate2(const BeforeNavigate2Args& args);

  CPageBrowser m_pageBrowser;
  CWebBrowser2 m_popupBrowser;
  std::string m_strPendingUrl;
  HWND m_hNotify = nullptr;
  UINT m_nNotifyMessage = 0;
  std::vector<std::string> m_linkSuffixes;
  platform::Shell* m_pShell;
};
