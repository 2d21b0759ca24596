// Entry point of a program built on the framework: runs its one application object.
#include "ui/framework/win_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  CWinApp* app = AfxGetApp();
  app->m_hInstance = instance;
  app->InitInstance();
  return app->ExitInstance();
}
