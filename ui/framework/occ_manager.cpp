/*
 * Default factory of control containers and sites; failed allocation yields null instead of
 * throwing, and the callers treat null as failure.
 */
#include "ui/framework/occ_manager.h"

#include <new>

#include "ui/framework/ole_control_container.h"
#include "ui/framework/ole_control_site.h"

COleControlContainer* COccManager::CreateContainer(CWnd* pWnd) { return new (std::nothrow) COleControlContainer(pWnd); }

COleControlSite* COccManager::CreateSite(COleControlContainer* pCtrlCont, const CControlCreationInfo* pInfo) {
  if (pInfo == nullptr) return nullptr;
  return new (std::nothrow) COleControlSite(pCtrlCont);
}
