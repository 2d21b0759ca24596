#pragma once
// The tool's application object: start-up, the single-instance rule, the modal main window.
#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <memory>

#include "base/instance_block.h"
#include "ui/browser/browser_occ_manager.h"
#include "ui/framework/win_app.h"

class CToolApp : public CWinApp {
 public:
  BOOL InitInstance() override;
  int ExitInstance() override;

  // Called by the main window once it exists, so that a second start can bring it forward.
  void PublishOwnWindow(HWND window) const;
  // ver.ini [u] v=<build number> beside the executable, for the updater.
  void WriteVersionFile() const;
  // The web pages' control containment (OLE) and Winsock: started by the main window after its
  // first frame, which needs neither.
  void StartBrowsersAndSockets();

 private:
  bool CompanionAllowsRun() const;

  std::unique_ptr<CBrowserOccManager> m_pOccManager;
  Gdiplus::GdiplusStartupInput m_gdiplusStartupInput;
  ULONG_PTR m_gdiplusToken = 0;
  InstanceBlock m_instance;
};

CToolApp& ToolApp();
