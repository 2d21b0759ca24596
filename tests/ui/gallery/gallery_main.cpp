// The gallery program: shows the gallery of skinned controls. With "--shot <file.png>" it saves a
// picture of its window (and the tip above it) after a moment and ends.
#include <winsock2.h>

#include <windows.h>
#include <gdiplus.h>

#include <string>

#include "tests/ui/gallery/gallery_dialog.h"
#include "tests/ui/gallery/screen_capture.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/browser/browser_occ_manager.h"
#include "ui/framework/win_app.h"

namespace {

// Runs the gallery dialog as the program's main window inside a GDI+ session and a control
// container. When the command line holds "--shot", a timer started on WM_SHOWWINDOW waits three
// seconds. It then saves the screen area of the dialog joined with its tip as a PNG and cancels
// the dialog, so the program ends by itself.
constexpr UINT_PTR kShotTimer = 1;
constexpr UINT kShotDelay = 3000;

class CGalleryApp : public CWinApp {
 public:
  BOOL InitInstance() override {
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartup(&token, &input, nullptr);
    AfxEnableControlContainer(&m_occManager);
    Enable3dControls();
    const std::string shot = ShotPath();
    {
      CGalleryDlg gallery;
      gallery.OnMessage(WM_SHOWWINDOW, [&gallery](WPARAM, LPARAM) {
        // The tip is shown before the timer starts, so ScreenRect finds it visible and the shot
        // includes it.
        gallery.Tip().ShowAbove(gallery.GetDlgItem(IDC_G_F4), "使用F4能够在游戏中截图");
        if (!ShotPath().empty()) gallery.SetTimer(kShotTimer, kShotDelay);
        return gallery.Default();
      });
      gallery.OnTimer(kShotTimer, [&gallery, shot] {
        gallery.KillTimer(kShotTimer);
        SaveScreenPicture(ScreenRect(gallery.m_hWnd, gallery.Tip().m_hWnd), shot);
        // Cancelling ends DoModal; InitInstance then shuts GDI+ down and returns FALSE, which ends
        // the program without running a message loop.
        gallery.PostMessage(WM_COMMAND, IDCANCEL);
      });
      m_pMainWnd = &gallery;
      gallery.DoModal();
      m_pMainWnd = nullptr;
    }
    AfxEnableControlContainer(nullptr);
    Gdiplus::GdiplusShutdown(token);
    return FALSE;
  }

 private:
  // Everything after "--shot " up to the end of the command line is the path, so "gallery.exe
  // --shot a.png" gives "a.png".
  static std::string ShotPath() {
    const std::string line = GetCommandLineA();
    const auto flag = line.find("--shot ");
    return flag == std::string::npos ? std::string() : line.substr(flag + 7);
  }

  CBrowserOccManager m_occManager;
};

CGalleryApp theApp;

}  // namespace
