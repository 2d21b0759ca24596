#pragma once
// The tool's control-site manager: every ActiveX control gets a browser site.
#include "ui/framework/occ_manager.h"

class CBrowserOccManager : public COccManager {
 public:
  // None without a control description; the framework's own site when the browser site cannot
  // be allocated.
  COleControlSite* CreateSite(COleControlContainer* pCtrlCont, const CControlCreationInfo* pInfo) override;
};
