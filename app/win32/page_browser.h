#pragma once
// A web browser control with a stand-in beneath it: until a page has arrived the stand-in shows
// "页面加载中…" on the white working area, and "无法显示此页面" when the control cannot be
// created, cannot navigate or reports a failed navigation, so that no empty hole is ever shown.
#include <string>

#include "ui/browser/web_browser2.h"
#include "ui/framework/wnd.h"

// The stand-in: white, a thin border, one muted line of text in its middle.
class CPagePlaceholder : public CWnd {
 public:
  BOOL Create(CWnd* pParent, const RECT& rect);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Paint();
};

class CPageBrowser {
 public:
  // Creates the stand-in and the control (ID nID) in the parent; the owner's events of the control
  // that tell a page's arrival or failure come here.
  BOOL Create(CWnd* pParent, UINT nID, const RECT& rect, bool shown);
  void Move(const RECT& rect);
  // Whether the browser's place is shown at all: the browser once its page has arrived, the stand-in before.
  void Show(bool shown);
  bool IsShown() const { return m_bShown; }
  // A new page is on its way: the stand-in says so until it arrives.
  void ExpectPage();
  // Navigates the control; a control that is missing or refuses shows the failure.
  HRESULT Navigate(const std::string& url);
  // The page has arrived (NavigateComplete2) or could not be loaded (NavigateError).
  void OnPageArrived();
  void OnPageFailed();

  CWebBrowser2 m_browser;
  CPagePlaceholder m_placeholder;

 private:
  void Update();

  bool m_bShown = false;
  bool m_bArrived = false;
  bool m_bFailed = false;
};
