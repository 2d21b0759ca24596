/*
 * Each control with a description gets a CBrowserSite, allocated without throwing so that a failed
 * allocation falls back to the base manager's site.
 */
#include "ui/browser/browser_occ_manager.h"

#include <new>

#include "ui/browser/browser_site.h"

COleControlSite* CBrowserOccManager::CreateSite(COleControlContainer* pCtrlCont, const CControlCreationInfo* pInfo) {
  if (pInfo == nullptr) return nullptr;
  COleControlSite* site = new (std::nothrow) CBrowserSite(pCtrlCont);
  return site != nullptr ? site : COccManager::CreateSite(pCtrlCont, pInfo);
}
