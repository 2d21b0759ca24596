// Entry of the Windows user-interface tests: GDI+ and ActiveX containment with the tool's
// browser sites, as start-up provides them, around the tests.
#include <winsock2.h>

#include <windows.h>
#include <gdiplus.h>
#include <gtest/gtest.h>

#include "ui/browser/browser_occ_manager.h"
#include "ui/framework/win_app.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Gdiplus::GdiplusStartupInput input;
  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
  CBrowserOccManager manager;
  AfxEnableControlContainer(&manager);
  CWinApp app;
  app.m_hInstance = GetModuleHandleA(nullptr);
  app.Enable3dControls();
  const int result = RUN_ALL_TESTS();
  AfxEnableControlContainer(nullptr);
  Gdiplus::GdiplusShutdown(token);
  return result;
}
