// The main window made by a per-monitor aware thread, as the tool's own is once it declares the
// awareness: at the display's DPI its size is the design's scaled, every control lies at its design
// place scaled, and the bands, the start button and a checked box show at the scaled places.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "app/win32/about_dlg.h"
#include "app/win32/dance_settings_dlg.h"
#include "app/win32/main_dlg.h"
#include "app/win32/path_dlg.h"
#include "app/win32/room_rename_dlg.h"
#include "base/app_path.h"
#include "res/resource.h"
#include "tests/temp_dir.h"
#include "tests/ui/doc_shot.h"
#include "tests/ui/gallery/screen_capture.h"
#include "tests/ui/test_windows.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/window_dpi.h"

namespace {

// A repaint under load.
constexpr DWORD kPaintWait = 10000;

using SetThreadAwarenessFn = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

// The calling thread's awareness for the test's life, the earlier one back at its end.
class PerMonitorAwareThread {
 public:
  PerMonitorAwareThread()
      : set_(reinterpret_cast<SetThreadAwarenessFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")))) {
    if (set_ != nullptr) earlier_ = set_(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (set_ != nullptr && earlier_ == nullptr) earlier_ = set_(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  ~PerMonitorAwareThread() {
    if (earlier_ != nullptr) set_(earlier_);
  }
  bool Aware() const { return earlier_ != nullptr; }

 private:
  SetThreadAwarenessFn set_;
  DPI_AWARENESS_CONTEXT earlier_ = nullptr;
};

int DisplayDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi;
}

SkinBox PlaceInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

bool IsDarkBlue(std::uint32_t c) { return Blue(c) > 90 && Blue(c) > Red(c) + 60 && Red(c) < 60; }
bool IsOrange(std::uint32_t c) { return Red(c) > 220 && Green(c) > 50 && Green(c) < 180 && Blue(c) < 70; }
bool IsWhite(std::uint32_t c) { return c == kWhite; }

class MainWindowScalingTest : public testing::Test {
 protected:
  void SetUp() override {
    g_strAppPath = folder.Prefix();
    ASSERT_TRUE(aware.Aware());
    ASSERT_TRUE(main.Create());
    main.SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
    main.ShowWindow(SW_SHOWNA);
    PumpFor(500);
    dpi = WindowDpi(main.m_hWnd);
  }
  void TearDown() override {
    main.DestroyWindow();
    PumpMessages();
  }

  TempDir folder;
  PerMonitorAwareThread aware;
  CMainDlg main;
  int dpi = 0;
};

TEST_F(MainWindowScalingTest, TheWindowAndItsControlsTakeTheDesignScaledToTheDisplaysDpi) {
  EXPECT_EQ(dpi, DisplayDpi()) << "the aware window is drawn for the display";
  RECT outer{};
  GetWindowRect(main.m_hWnd, &outer);
  EXPECT_NEAR(outer.right - outer.left, 738 * dpi / 96.0, 1);
  EXPECT_NEAR(outer.bottom - outer.top, 488 * dpi / 96.0, 1);

  const struct {
    UINT id;
    SkinBox design;
  } controls[] = {
      {IDC_FORUM, {632, 5, 24, 20}},          {IDC_MENU, {658, 5, 24, 20}},
      {IDC_MINIMIZE, {684, 5, 24, 20}},       {IDC_HIDE, {710, 5, 24, 20}},
      {IDC_TAB_NEWS, {12, 32, 76, 84}},       {IDC_TAB_GIFTS, {412, 32, 76, 84}},
      {IDC_ACCELERATOR, {492, 32, 76, 84}},   {IDC_START_GAME, {16, 431, 132, 46}},
      {IDC_AUTO_PREPARE, {240, 446, 72, 16}}, {IDC_SPEED_MODE, {488, 446, 72, 16}},
      {IDC_FEEDBACK, {664, 447, 52, 16}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    const HWND control = GetDlgItem(main.m_hWnd, c.id);
    ASSERT_NE(control, nullptr);
    // A button sized by its picture takes the design's size scaled, which can differ by a pixel
    // from the distance between the scaled edges.
    const SkinBox place = PlaceInParent(control);
    const SkinBox expected = ScaleBox(c.design, dpi);
    EXPECT_EQ(place.x, expected.x);
    EXPECT_EQ(place.y, expected.y);
    EXPECT_NEAR(place.width, expected.width, 1);
    EXPECT_NEAR(place.height, expected.height, 1);
  }
}

// The user's picture (a GIF of 45 by 45, hidden until a login) at its place in the login panel and
// of its size scaled, drawn over all of it.
TEST_F(MainWindowScalingTest, TheUsersPictureTakesItsSizeScaled) {
  HWND picture = nullptr;
  for (HWND child = GetWindow(main.m_hWnd, GW_CHILD); child != nullptr && picture == nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    picture = GetDlgItem(child, IDC_LOGIN_PICTURE);
  }
  ASSERT_NE(picture, nullptr);
  const SkinBox place = PlaceInParent(picture);
  EXPECT_EQ(place.x, ScaleEdge(19, dpi));
  EXPECT_EQ(place.y, ScaleEdge(17, dpi));
  EXPECT_NEAR(place.width, 45 * dpi / 96.0, 1);
  EXPECT_NEAR(place.height, 45 * dpi / 96.0, 1);
  const DrawnPicture drawn = DrawWindow(picture);
  const std::uint32_t corner = drawn.At(place.width - 1, place.height - 1);
  EXPECT_NE(corner, 0x00FF00FFu) << "painted to its last pixel";
}

TEST_F(MainWindowScalingTest, BandsStartButtonAndACheckedBoxAtTheirScaledPlaces) {
  SendMessageA(GetDlgItem(main.m_hWnd, IDC_AUTO_PREPARE), BM_SETCHECK, BST_CHECKED, 0);
  RedrawWindow(main.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT outer{};
  GetWindowRect(main.m_hWnd, &outer);
  const struct {
    const char* what;
    int x;
    int y;
    bool (*holds)(std::uint32_t);
  } spots[] = {
      {"header band", 380, 22, IsDarkBlue}, {"footer band", 560, 480, IsDarkBlue},
      {"start game", 130, 440, IsOrange},   {"the checked box", 243, 449, IsOrange},
      {"working area", 300, 125, IsWhite},
  };
  ScreenPicture picture;
  const auto at = [&](int x, int y) {
    return picture.At(outer.left + ScaleEdge(x, dpi), outer.top + ScaleEdge(y, dpi));
  };
  // Until the screen shows the whole window painted, or the time runs out.
  PumpUntil(
      [&] {
        picture = CaptureScreen(outer);
        return std::all_of(std::begin(spots), std::end(spots),
                           [&](const auto& spot) { return spot.holds(at(spot.x, spot.y)); });
      },
      kPaintWait);
  for (const auto& spot : spots)
    EXPECT_TRUE(spot.holds(at(spot.x, spot.y))) << spot.what << " " << std::hex << at(spot.x, spot.y);
  const std::string name = "main-window-" + std::to_string(dpi) + "dpi.png";
  SaveDocShot(outer, name.c_str());
}

// Each tab at the display's DPI: its pages lie in the working area between the bands, scaled.
TEST_F(MainWindowScalingTest, EachTabsPagesLieInTheScaledWorkingArea) {
  const UINT tabs[] = {IDC_TAB_NEWS, IDC_TAB_BONUS, IDC_TAB_NAMING, IDC_TAB_VIDEO, IDC_TAB_SIGNATURE, IDC_TAB_GIFTS};
  const SkinBox area = ScaleBox({4, 117, 730, 303}, dpi);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i + 1);
    SendMessageA(GetDlgItem(main.m_hWnd, tabs[i]), BM_CLICK, 0, 0);
    PumpFor(300);
    int shown = 0;
    for (HWND child = GetWindow(main.m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char className[16] = {};
      GetClassNameA(child, className, sizeof className);
      if (std::string(className) != "#32770" || !IsWindowVisible(child)) continue;
      ++shown;
      const SkinBox page = PlaceInParent(child);
      EXPECT_GE(page.x, area.x);
      EXPECT_GE(page.y, area.y);
      EXPECT_LE(page.x + page.width, area.x + area.width);
      EXPECT_LE(page.y + page.height, area.y + area.height);
    }
    EXPECT_GE(shown, 1);
    RECT outer{};
    GetWindowRect(main.m_hWnd, &outer);
    const std::string name = "tab" + std::to_string(i + 1) + "-" + std::to_string(dpi) + "dpi.png";
    SaveDocShot(outer, name.c_str());
  }
}

// The dialogs the main window opens, made on the same thread: each of its design's size scaled.
TEST_F(MainWindowScalingTest, TheDialogsTakeTheirDesignsSizeScaled) {
  CAboutDlg about;
  CPathDlg path(&main);
  CDanceSettingsDlg dance(&main);
  CRoomRenameDlg rename(&main);
  const struct {
    const char* name;
    CSkinDialog* dialog;
    int width;
    int height;
  } dialogs[] = {{"about", &about, 343, 212},
                 {"path", &path, 410, 190},
                 {"dance", &dance, 360, 190},
                 {"rename", &rename, 320, 150}};
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.name);
    ASSERT_TRUE(d.dialog->Create());
    d.dialog->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
    d.dialog->ShowWindow(SW_SHOWNA);
    PumpFor(300);
    EXPECT_EQ(d.dialog->Dpi(), dpi);
    const RECT outer = d.dialog->GetWindowRect();
    EXPECT_NEAR(outer.right - outer.left, d.width * dpi / 96.0, 1);
    EXPECT_NEAR(outer.bottom - outer.top, d.height * dpi / 96.0, 1);
    const std::string name = std::string(d.name) + "-" + std::to_string(dpi) + "dpi.png";
    SaveDocShot(outer, name.c_str());
    d.dialog->DestroyWindow();
    PumpMessages();
  }
}

// A move to a monitor of 144 DPI: the window takes the rectangle Windows suggests and every control
// its design place scaled to the new DPI, the link and the status line in the dialog's font at it.
TEST_F(MainWindowScalingTest, AMoveToAMonitorOfAnotherDpiTakesTheSuggestedRectAndPlacesControlsAgain) {
  if (dpi != kDesignDpi) GTEST_SKIP() << "the move is from 96 DPI";
  const int newDpi = 144;
  RECT suggested{10, 20, 10 + ScaleEdge(738, newDpi), 20 + ScaleEdge(488, newDpi)};
  SendMessageA(main.m_hWnd, WM_DPICHANGED, MAKEWPARAM(newDpi, newDpi), reinterpret_cast<LPARAM>(&suggested));
  PumpFor(200);
  RECT outer{};
  GetWindowRect(main.m_hWnd, &outer);
  EXPECT_TRUE(EqualRect(&outer, &suggested));
  const struct {
    UINT id;
    POINT design;
  } controls[] = {{IDC_MINIMIZE, {684, 5}}, {IDC_TAB_GIFTS, {412, 32}}, {IDC_START_GAME, {16, 431}},
                  {IDC_MAP, {404, 446}},    {IDC_FEEDBACK, {664, 447}}, {IDC_STATUS_LINE, {150, 9}}};
  for (const auto& c : controls) {
    SCOPED_TRACE(c.id);
    const HWND control = GetDlgItem(main.m_hWnd, c.id);
    ASSERT_NE(control, nullptr);
    const SkinBox place = PlaceInParent(control);
    EXPECT_EQ(place.x, ScaleEdge(c.design.x, newDpi));
    EXPECT_EQ(place.y, ScaleEdge(c.design.y, newDpi));
  }
  for (UINT id : {IDC_FEEDBACK, IDC_STATUS_LINE}) {
    SCOPED_TRACE(id);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(GetDlgItem(main.m_hWnd, id), WM_GETFONT, 0, 0));
    LOGFONTA logFont{};
    ASSERT_NE(GetObjectA(font, sizeof logFont, &logFont), 0);
    EXPECT_EQ(logFont.lfHeight, -MulDiv(9, newDpi, 72)) << "the template's 9 points at the new DPI";
  }
}

}  // namespace
