#pragma once
// The pages of tabs 1, 3 and 4: news and video from the data file's addresses (the site's pages
// when it has none), naming from the site.
#include "app/win32/browser_page_dlg.h"

class CNewsPageDlg : public CBrowserPageDlg {
 public:
  CNewsPageDlg(CWnd* pParent, TabNameSelector selectTab);

 protected:
  std::string PageAddress() const override;
};

class CNamingPageDlg : public CBrowserPageDlg {
 public:
  CNamingPageDlg(CWnd* pParent, TabNameSelector selectTab);

 protected:
  std::string PageAddress() const override;
};

class CVideoPageDlg : public CBrowserPageDlg {
 public:
  CVideoPageDlg(CWnd* pParent, TabNameSelector selectTab);

 protected:
  std::string PageAddress() const override;
};
