// The tool's dialogs and those of its companions laid out for the display's DPI, then dragged to a
// monitor of another DPI: sent the DPI change as Windows sends it, each takes the suggested
// rectangle, every control its place of the design scaled to the new DPI and every text its font at
// that DPI; moved back, each control is where it was at the start.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/win32/about_dlg.h"
#include "app/win32/dance_settings_dlg.h"
#include "app/win32/download_dlg.h"
#include "app/win32/path_dlg.h"
#include "app/win32/room_rename_dlg.h"
#include "base/app_path.h"
#include "companions/login/login_dlg.h"
#include "companions/login/login_resource.h"
#include "companions/updater/win32/update_dlg.h"
#include "net/download_task.h"
#include "platform/time.h"
#include "res/resource.h"
#include "tests/temp_dir.h"
#include "tests/ui/doc_shot.h"
#include "tests/ui/test_windows.h"
#include "ui/framework/win_app.h"
#include "ui/skin/scaled_geometry.h"
#include "ui/skin/window_dpi.h"

namespace {

// The DPI of the monitor a dialog is moved to: another than the display's.
int MovedDpi(int displayDpi) { return displayDpi == 144 ? 192 : 144; }

// A control placed by a rectangle of the design, edges scaled, and one placed by its corner whose
// size follows its picture.
struct PlacedControl {
  // Control ID, looked up in the dialog with GetDlgItem.
  int id;
  // Expected rectangle in the parent's client coordinates at design scale. ScaledDesignRect turns
  // it into pixels for a DPI.
  RECT design;
};
struct PlacedButton {
  int id;
  // Only this top-left corner is compared. The button's width and height are not checked at all.
  POINT design;
};
// A text's font: the template's 9 points, or a heading's 14 pixels.
enum FontKind { kTemplateFont, kHeadingFont };
// Pairs a control ID with the rule ExpectedHeight uses for that control's font.
struct TextFont {
  int id;
  FontKind kind;
};

// One dialog under test. The name tags traces and picture files, make builds a fresh uncreated
// dialog, and the vectors list the three kinds of checks.
struct DialogCase {
  const char* name;
  std::function<std::unique_ptr<CSkinDialog>()> make;
  // Outer window size at design scale. MoveToDpi scales each side with ScaleEdge to build the
  // rectangle Windows would suggest.
  SIZE design;
  std::vector<PlacedControl> controls;
  std::vector<PlacedButton> buttons;
  std::vector<TextFont> fonts;
};

// The template font is a negative lfHeight (character height) of 9 points in pixels. For example,
// MulDiv(9, 96, 72) = 12 gives -12, at 144 DPI -18, and at 192 DPI -24. The heading font is a
// positive height, 14 scaled by ScaleEdge.
int ExpectedHeight(FontKind kind, int dpi) { return kind == kTemplateFont ? -MulDiv(9, dpi, 72) : ScaleEdge(14, dpi); }

// GetWindowRect gives screen coordinates. MapWindowPoints with a count of 2 converts both corners
// (a RECT is two consecutive POINTs) into the parent's client coordinates, the frame the design
// rectangles use.
RECT PlaceInParent(HWND control) {
  RECT r{};
  GetWindowRect(control, &r);
  MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Asks the control for its font with WM_GETFONT and reads lfHeight. If there is no font,
// GetObjectA fills nothing and the zeroed LOGFONT yields 0, which fails the comparison.
LONG FontHeight(HWND control) {
  LOGFONTA font{};
  GetObjectA(reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font.lfHeight;
}

// Sends the change as Windows does on a move: the new DPI and the window's rectangle for it.
RECT MoveToDpi(CSkinDialog& dialog, SIZE design, int dpi) {
  // The suggested rectangle keeps the window's current top-left and takes the design size scaled
  // to the new DPI.
  const RECT outer = dialog.GetWindowRect();
  RECT suggested{outer.left, outer.top, outer.left + ScaleEdge(design.cx, dpi), outer.top + ScaleEdge(design.cy, dpi)};
  // WM_DPICHANGED carries the DPI in both halves of wParam (X and Y) and a pointer to the
  // suggested rectangle in lParam. The rectangle is returned so the caller can check the window
  // took it exactly.
  dialog.SendMessage(WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
  PumpFor(100);
  return suggested;
}

// Control edges and button corners may differ by 1 pixel from the expected values, which absorbs
// rounding between the test's scaling and the dialog's own. Font heights must match exactly.
void ExpectLaidOutFor(const DialogCase& d, HWND window, int dpi) {
  for (const PlacedControl& c : d.controls) {
    SCOPED_TRACE(c.id);
    const RECT place = PlaceInParent(GetDlgItem(window, c.id));
    const RECT expected = ScaledDesignRect(c.design, dpi);
    EXPECT_NEAR(place.left, expected.left, 1);
    EXPECT_NEAR(place.top, expected.top, 1);
    EXPECT_NEAR(place.right, expected.right, 1);
    EXPECT_NEAR(place.bottom, expected.bottom, 1);
  }
  for (const PlacedButton& b : d.buttons) {
    SCOPED_TRACE(b.id);
    const RECT place = PlaceInParent(GetDlgItem(window, b.id));
    EXPECT_NEAR(place.left, ScaleEdge(b.design.x, dpi), 1);
    EXPECT_NEAR(place.top, ScaleEdge(b.design.y, dpi), 1);
  }
  for (const TextFont& f : d.fonts) {
    SCOPED_TRACE(f.id);
    EXPECT_EQ(FontHeight(GetDlgItem(window, f.id)), ExpectedHeight(f.kind, dpi));
  }
}

// Controls first, then buttons, in table order. This lets two snapshots be compared index by
// index, and the failing index is printed at the comparison.
std::vector<RECT> Places(const DialogCase& d, HWND window) {
  std::vector<RECT> places;
  for (const PlacedControl& c : d.controls) places.push_back(PlaceInParent(GetDlgItem(window, c.id)));
  for (const PlacedButton& b : d.buttons) places.push_back(PlaceInParent(GetDlgItem(window, b.id)));
  return places;
}

// Each test gets its own temporary folder, and SetUp points the global app path at it before the
// body runs.
class DialogDpiChangeTest : public testing::Test {
 protected:
  void SetUp() override { g_strAppPath = folder.Prefix(); }

  TempDir folder;
  // The login dialog's factory reaches this through this. As a fixture member it stays alive
  // across every dialog in the loop.
  LoginState login;
};

TEST_F(DialogDpiChangeTest, EachDialogLaysItselfOutAgainForTheNewDpiAndBack) {
  // The download dialog's worker waits for this claim on its file, so nothing is downloaded.
  const std::atomic<int> never{0};
  const DownloadTargetClaim busy(AppFilePath(LoadText(IDS_ACCELERATOR_TEMP_FILE).c_str()), never,
                                 platform::SystemTime());
  // Each row's sizes and coordinates restate that dialog's design layout at design scale.
  const DialogCase dialogs[] = {
      {"about",
       [] { return std::make_unique<CAboutDlg>(); },
       {343, 212},
       {{IDC_ABOUT_NAME, {12, 8, 240, 22}},
        {IDC_ABOUT_ICON, {24, 58, 72, 106}},
        {IDC_ABOUT_VERSION, {92, 50, 320, 64}},
        {IDC_ABOUT_LINK, {92, 98, 320, 114}},
        {IDC_ABOUT_THANKS, {12, 185, 320, 199}}},
       {{IDOK, {318, 4}}},
       {{IDC_ABOUT_NAME, kTemplateFont}, {IDC_ABOUT_VERSION, kTemplateFont}}},
      {"path",
       [] { return std::make_unique<CPathDlg>(); },
       {410, 190},
       {{IDC_PATH_TITLE, {10, 8, 200, 22}}, {IDC_PATH_HEADING, {20, 46, 320, 62}}, {IDC_PATH_EDIT, {69, 95, 296, 109}}},
       {{IDC_PATH_BROWSE, {310, 88}}, {IDC_PATH_SAVE, {310, 157}}, {IDCANCEL, {385, 5}}},
       {{IDC_PATH_HEADING, kHeadingFont}, {IDC_PATH_EDIT, kTemplateFont}}},
      {"dance",
       [] { return std::make_unique<CDanceSettingsDlg>(); },
       {360, 190},
       {{IDC_DANCE_HOTKEY, {110, 79, 258, 97}}},
       {{IDC_DANCE_CHECK, {20, 46}}, {IDC_DANCE_SAVE, {260, 157}}, {IDC_SETTINGS_CLOSE, {335, 5}}},
       {{IDC_DANCE_HOTKEY, kTemplateFont}}},
      {"rename",
       [] { return std::make_unique<CRoomRenameDlg>(); },
       {320, 150},
       {},
       {{IDC_ROOM_RENAME_CHECK, {20, 46}}, {IDC_ROOM_RENAME_OK, {220, 117}}, {IDC_SETTINGS_CLOSE, {295, 5}}},
       {}},
      {"download",
       [] { return std::make_unique<CDownloadDlg>(nullptr); },
       {188, 77},
       {{IDC_DOWNLOAD_ANIMATION, {16, 32, 48, 64}},
        {IDC_DOWNLOAD_STATUS, {60, 33, 176, 47}},
        {IDC_DOWNLOAD_PERCENT, {60, 50, 176, 64}}},
       {},
       {{IDC_DOWNLOAD_STATUS, kTemplateFont}, {IDC_DOWNLOAD_PERCENT, kTemplateFont}}},
      {"updater",
       [] { return std::make_unique<CUpdateDlg>(std::nullopt, false); },
       {420, 300},
       {{IDC_UPDATER_HEADING, {20, 44, 400, 62}},
        {IDC_UPDATER_DATE, {20, 66, 400, 82}},
        {IDC_UPDATER_NOTES, {27, 94, 396, 191}},
        {IDC_UPDATER_STATUS, {20, 206, 400, 222}},
        {IDC_UPDATER_PROGRESS, {20, 226, 400, 236}}},
       {{IDC_UPDATER_AGREE, {320, 267}}, {IDCANCEL, {230, 267}}, {IDC_UPDATER_CLOSE, {395, 5}}},
       {{IDC_UPDATER_HEADING, kHeadingFont}, {IDC_UPDATER_NOTES, kTemplateFont}}},
      {"login",
       [this] { return std::make_unique<CLoginDlg>(nullptr, login, [](const LoginReport&) {}); },
       {300, 200},
       {{IDC_LOGIN_DLG_ACCOUNT, {78, 56, 264, 70}},
        {IDC_LOGIN_DLG_PASSWORD, {78, 94, 264, 108}},
        {IDC_LOGIN_DLG_STATUS, {30, 126, 270, 142}}},
       {{IDOK, {200, 167}}, {IDCANCEL, {275, 5}}},
       {{IDC_LOGIN_DLG_ACCOUNT, kTemplateFont}, {IDC_LOGIN_DLG_STATUS, kTemplateFont}}},
  };
  // Each dialog is created modeless, made topmost at the screen origin (SWP_NOSIZE keeps its
  // size), shown without activation, and pumped so its first layout is done before measuring.
  for (const DialogCase& d : dialogs) {
    SCOPED_TRACE(d.name);
    std::unique_ptr<CSkinDialog> dialog = d.make();
    // ASSERT leaves the whole test on failure, so later dialogs are not checked.
    ASSERT_TRUE(dialog->Create());
    dialog->SetWindowPos(HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE);
    dialog->ShowWindow(SW_SHOWNA);
    PumpFor(300);
    // The DPI the dialog laid itself out for at creation. Every later expectation is derived from
    // it.
    const int dpi = dialog->Dpi();
    SaveDocShot(dialog->GetWindowRect(), (std::string(d.name) + "-" + std::to_string(dpi) + "dpi.png").c_str());
    {
      SCOPED_TRACE("at start");
      ExpectLaidOutFor(d, dialog->m_hWnd, dpi);
    }
    // This snapshot is taken at the start and compared exactly after the round trip.
    const std::vector<RECT> before = Places(d, dialog->m_hWnd);

    // Picks a DPI other than the start: 144 moves to 192, and any other DPI moves to 144.
    const int movedDpi = MovedDpi(dpi);
    const RECT suggested = MoveToDpi(*dialog, d.design, movedDpi);
    const RECT outer = dialog->GetWindowRect();
    // The dialog must take the suggested rectangle as given, not adjust it.
    EXPECT_TRUE(EqualRect(&outer, &suggested));
    EXPECT_EQ(dialog->Dpi(), movedDpi);
    {
      SCOPED_TRACE("moved");
      ExpectLaidOutFor(d, dialog->m_hWnd, movedDpi);
    }
    SaveDocShot(outer, (std::string(d.name) + "-moved-to-" + std::to_string(movedDpi) + "dpi.png").c_str());

    // The return move rebuilds the suggestion from the same design size, so the window returns to
    // its start size at its current corner.
    MoveToDpi(*dialog, d.design, dpi);
    {
      SCOPED_TRACE("moved back");
      ExpectLaidOutFor(d, dialog->m_hWnd, dpi);
      const std::vector<RECT> after = Places(d, dialog->m_hWnd);
      // The comparison here is exact, with no 1-pixel tolerance: after scaling up and back every
      // control must land on its original pixels.
      for (std::size_t i = 0; i < before.size(); ++i) EXPECT_TRUE(EqualRect(&before[i], &after[i])) << i;
    }
    // The download dialog is sent its close command before it is destroyed.
    if (std::string(d.name) == "download") dialog->SendMessage(WM_COMMAND, IDC_DOWNLOAD_CLOSE);
    // Destroying then pumping lets the teardown messages be handled before the next dialog is
    // created.
    dialog->DestroyWindow();
    PumpMessages();
  }
}

}  // namespace
