/*
 * Sets up a skinned test window with three image buttons and a hover-tip window. The constructor
 * adds the frame image and a centred title to the skin. OnInitDialog moves the window, then
 * subclasses and places each button from one table, and only then creates the tip.
 * PreTranslateMessage hands every message to the tip before the dialog's own filtering, so tests
 * can register tips on button IDs and drive them with mouse moves.
 */
#include "tests/ui/tip_host.h"

#include "res/resource.h"
#include "tests/ui/app_dialogs_test_resource.h"

CTipHostDlg::CTipHostDlg() : CSkinDialog(IDD_TIP_HOST), m_tip(this) {
  Skin().AddFrameImage(IDB_DIALOG, "PNG", SkinMargins{30, 41, 2, 2}, RECT{-1, -1, -1, -1}, true);
  SkinTextItem title;
  title.text = "悬停提示";
  title.color = 0xFFFFFFFF;
  title.lineAlign = kAlignCenter;
  title.layout = {12, 0, 200, 29};
  Skin().AddText(title);
}

BOOL CTipHostDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 200, 300, kWidth, kHeight, SWP_NOZORDER);
  struct Place {
    CSkinButtonEx& button;
    UINT id;
    UINT picture;
    int frames;
    int x;
  };
  // Each row gives the button, its dialog ID, its picture, the picture's frame count and its x;
  // all three sit on the row y = 120.
  const Place places[] = {{m_btnShot, IDC_TH_SHOT, IDB_SCREENSHOT, 3, 40},
                          {m_btnF4, IDC_TH_F4, IDB_F4_HINT, 1, 130},
                          {m_btnPlain, IDC_TH_PLAIN, IDB_BUTTON, 4, 220}};
  for (const Place& p : places) {
    p.button.SubclassDlgItem(p.id, this);
    p.button.SetImage(p.picture, "PNG", p.frames, TRUE);
    // SWP_NOSIZE means only the position changes and the button keeps its current size.
    p.button.SetWindowPos(nullptr, p.x, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  m_tip.Create();
  return TRUE;
}

BOOL CTipHostDlg::PreTranslateMessage(MSG* pMsg) {
  // Relaying first lets the tip see mouse moves sent to the child buttons, which pass through this
  // filter before they are dispatched.
  m_tip.RelayEvent(pMsg);
  return CSkinDialog::PreTranslateMessage(pMsg);
}
