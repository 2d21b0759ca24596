#pragma once
// The control-site manager: makes the container of a window's ActiveX controls and the site of
// each control. A tool gives its own manager to AfxEnableControlContainer to change the sites.
#include <windows.h>

class CWnd;
class COleControlContainer;
class COleControlSite;

// What is known of a control before its site exists.
struct CControlCreationInfo {
  CLSID clsid;
  UINT nID;
};

class COccManager {
 public:
  virtual ~COccManager() = default;

  virtual COleControlContainer* CreateContainer(CWnd* pWnd);
  // A new site for a control of the container; none without a control description.
  virtual COleControlSite* CreateSite(COleControlContainer* pCtrlCont, const CControlCreationInfo* pInfo);
};
