#pragma once
// A tab's page that is one web page: a browser filling the page, navigated when the page is
// created. A link to "qspeedtab1" to "qspeedtab4" (case-sensitive) is cancelled, and every link's
// last ten characters go to the main window's tab selection by name. Key-downs of Escape, Enter
// and Space are dropped before dispatch.
#include <functional>
#include <string>

#include "app/win32/page_browser.h"
#include "app/win32/page_dlg.h"

// The main window's selection of a tab by its link name.
using TabNameSelector = std::function<void(const std::string&)>;

class CBrowserPageDlg : public CPageDlg {
 public:
  CBrowserPageDlg(UINT nIDTemplate, UINT nBrowserID, CWnd* pParent, TabNameSelector selectTab);

  CPageBrowser& Browser() { return m_browser; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The address the page shows, read when the page is created.
  virtual std::string PageAddress() const = 0;

 private:
  void OnBeforeNavigate2(const BeforeNavigate2Args& args);

  UINT m_nBrowserID;
  TabNameSelector m_selectTab;
  CPageBrowser m_browser;
};
