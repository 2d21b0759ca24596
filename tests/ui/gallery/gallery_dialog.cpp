/*
 * Builds a skinned showcase dialog of the UI toolkit's controls for tests and pictures. SetUpSkin,
 * called from the constructor, adds the frame, images and texts to the skin before any window
 * exists. OnInitDialog then fixes the window size and subclasses each control into m_buttons, the
 * two animations and the two links, moving each to a fixed point. WindowProc counts BN_CLICKED per
 * control ID and kStartNotify messages before normal dispatch, and Clicks reads the counts back.
 * CGalleryTip separately sizes a layered bubble from its text's length and shows it above a given
 * control.
 */
#include "tests/ui/gallery/gallery_dialog.h"

#include "res/resource.h"
#include "tavrix_version.h"
#include "tests/ui/ui_test_resource.h"

namespace {

using namespace gallery;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kInk = 0xFF1C2541;
constexpr std::uint32_t kMuted = 0xFF5B6478;
constexpr std::uint32_t kGreyText = 0xFF9AA3B2;
// A COLORREF for the hyperlink control's SetColors, unlike the 32-bit skin text colours above.
constexpr COLORREF kLinkBlue = RGB(0, 0, 255);

// Makes a skin text item in a box at x, y of the given size, centred on the line. Style and
// horizontal alignment default to regular and near.
SkinTextItem Text(const std::string& text, float x, float y, float width, float height, std::uint32_t color,
                  int style = kFontRegular, int align = kAlignNear) {
  SkinTextItem item;
  item.text = text;
  item.color = color;
  item.style = style;
  item.align = align;
  item.lineAlign = kAlignCenter;
  item.layout = {x, y, width, height};
  return item;
}

// The caption under a tab's picture, as the tabs' pictures (IDB_TAB_NEWS and the others) carry it.
SkinTextItem TabCaption(const std::string& text, std::uint32_t color) {
  // Every tab caption uses the same 76-by-18 box 56 pixels down the button, centred.
  return Text(text, 0, 56, 76, 18, color, kFontRegular, kAlignCenter);
}

}  // namespace

CGalleryTip::CGalleryTip() : CLayeredDialog(IDD_GALLERY_TIP) {}

// The bubble is 6 pixels per character plus 40 wide: "abc" gives 58 by 47. Its bottom touches the
// control's top and its left edge sits 8 pixels left of the control.
void CGalleryTip::ShowAbove(HWND control, const std::string& text) {
  RECT place{};
  ::GetWindowRect(control, &place);
  const int width = 6 * static_cast<int>(text.size()) + 40;
  const int height = 47;
  const RECT bubble{place.left - 8, place.top - height, place.left - 8 + width, place.top};
  Skin().AddFrameImage(IDB_TIP, "PNG", SkinMargins{-1, -1, 55, 20}, RECT{-1, -1, -1, -1}, true);
  // The text box leaves 12 pixels on each side of the bubble, hence width - 24.
  Skin().AddText(Text(text, 12, 4, static_cast<float>(width - 24), 32, kInk));
  SetLayered(bubble);
  // The window is created only on the first call. Later calls reposition and redraw the existing
  // one.
  if (m_hWnd == nullptr) Create(nullptr);
  SetWindowPos(HWND_TOPMOST, bubble.left, bubble.top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  UpdateLayered();
}

// The skin is described in the constructor, before Create makes the window.
CGalleryDlg::CGalleryDlg() : CSkinDialog(IDD_GALLERY) { SetUpSkin(); }

void CGalleryDlg::SetUpSkin() {
  SetDragHeight(119);
  SetCornerDiameters(kCorner, kCorner, kCorner, kCorner);
  SetSwallowKeys(true, true, true);
  Skin().AddFrameImage(IDB_FRAME, "PNG", SkinMargins{117, -1, -1, -1}, RECT{-1, -1, -1, -1}, true);
  Skin().AddImage(IDB_LOGO, "PNG", 1, 1);
  Skin().AddImage(IDB_HEADER, "PNG", 420, 2);
  Skin().AddText(Text("飞车Tavrix 控件展示", 34, 9, 300, 14, kWhite));
  Skin().AddText(Text("按钮状态", 16, 126, 200, 16, kInk, kFontBold));
  Skin().AddText(Text("复选与单选", 16, 246, 200, 16, kInk, kFontBold));
  Skin().AddText(Text("链接与提示", 16, 308, 200, 16, kInk, kFontBold));
  Skin().AddText(Text("命令方式的链接，底部是打开网址的链接和悬停提示", 16, 358, 360, 16, kMuted));
  Skin().AddText(Text("顶部六个标签是一组单选按钮", 196, 272, 200, 16, kMuted));
  Skin().AddText(Text("不可用", 340, 162, 60, 16, kGreyText));
  // A mock about panel drawn from a picture into the rectangle from (400, 130) to (722, 300). The
  // next texts are placed inside it.
  Skin().AddFrameImage(IDB_DIALOG, "PNG", SkinMargins{30, 41, 2, 2}, RECT{400, 130, 722, 300});
  Skin().AddText(Text("关于 飞车Tavrix", 410, 130, 200, 30, kWhite));
  Skin().AddText(Text("飞车Tavrix", 472, 174, 200, 16, kInk, kFontBold));
  Skin().AddText(Text(kAboutVersionText, 472, 194, 200, 16, kMuted));
  Skin().AddText(Text("极速体验, 轻松开赛", 416, 232, 280, 16, kInk));
  Skin().AddImage(IDB_DOWNLOAD, "PNG", 400, 318);
  Skin().AddText(Text("下载加速器", 408, 318, 150, 22, kWhite));
  Skin().AddText(Text("正在下载... 42%", 452, 354, 130, 28, kInk));
}

// Base initialisation runs first. The window is then forced to kWidth by kHeight before the
// controls are positioned.
BOOL CGalleryDlg::OnInitDialog() {
  CSkinDialog::OnInitDialog();
  SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOMOVE | SWP_NOZORDER);
  SetUpHeader();
  SetUpButtons();
  SetUpAnimationsAndLinks();
  return TRUE;
}

// The operator[] call creates the map entry on first use. The control is subclassed and moved to
// at with its size unchanged.
CSkinButtonEx& CGalleryDlg::Button(UINT id, POINT at) {
  CSkinButtonEx& button = m_buttons[id];
  button.SubclassDlgItem(id, this);
  button.SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return button;
}

// Six tabs (a radio group, four pictures each), the accelerator and the title buttons.
void CGalleryDlg::SetUpHeader() {
  const UINT tabs[6] = {IDC_G_TAB1, IDC_G_TAB2, IDC_G_TAB3, IDC_G_TAB4, IDC_G_TAB5, IDC_G_TAB6};
  const UINT pictures[6] = {IDB_TAB_NEWS,  IDB_TAB_BONUS,     IDB_TAB_NAMING,
                            IDB_TAB_VIDEO, IDB_TAB_SIGNATURE, IDB_TAB_GIFTS};
  for (int i = 0; i < 6; ++i) {
    // Tab i sits kTabStep pixels right of tab i - 1, starting at kTab.
    CSkinButtonEx& tab = Button(tabs[i], POINT{kTab.x + kTabStep * i, kTab.y});
    tab.SetImages(pictures[i], IDB_TAB_HOVER, IDB_TAB_CHECKED, 0, TRUE);
    tab.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  }
  CSkinButtonEx& accelerator = Button(IDC_G_ACCELERATOR, kAccelerator);
  accelerator.SetImage(IDB_ACCELERATOR, "PNG", 4, TRUE);
  // These three buttons draw their own window text as the caption. The fourth style gets a
  // different colour from the first three.
  for (UINT id : {IDC_G_TAB5, IDC_G_TAB6, IDC_G_ACCELERATOR}) {
    CSkinButtonEx& button = m_buttons[id];
    const std::string caption = button.GetWindowText();
    button.SetTextStyles(TabCaption(caption, kWhite), TabCaption(caption, kWhite), TabCaption(caption, kWhite),
                         TabCaption(caption, 0xFFB8C4E0));
  }
  // The first tab starts checked.
  m_buttons[IDC_G_TAB1].SetCheck(BST_CHECKED);
  Button(IDC_G_FORUM, POINT{626, 5}).SetImage(IDB_TITLE_FORUM, "PNG", 4, TRUE);
  Button(IDC_G_MENU, POINT{652, 5}).SetImage(IDB_TITLE_MENU, "PNG", 4, TRUE);
  Button(IDC_G_MINIMIZE, POINT{678, 5}).SetImage(IDB_TITLE_MINIMIZE, "PNG", 4, TRUE);
  Button(IDC_G_CLOSE, POINT{704, 5}).SetImage(IDB_TITLE_HIDE, "PNG", 4, TRUE);
  Button(IDC_G_ABOUT_CLOSE, POINT{697, 135}).SetImage(IDB_DIALOG_CLOSE, "PNG", 4, TRUE);
  Button(IDC_G_DOWNLOAD_CLOSE, POINT{562, 318}).SetImage(IDB_PANEL_CLOSE, "PNG", 4, TRUE);
  OnCommand(IDC_G_MINIMIZE, [this] { ShowWindow(SW_MINIMIZE); });
  // The title close button goes through OnCancel, the same path as Cancel.
  OnCommand(IDC_G_CLOSE, [this] { OnCancel(); });
}

void CGalleryDlg::SetUpButtons() {
  Button(IDC_G_START, kStart).SetImage(IDB_START_GAME, "PNG", 4, TRUE, TRUE);
  // Registers the start button's notification message, which WindowProc counts in
  // m_nStartNotifications.
  m_buttons[IDC_G_START].SetNotify(kStartNotify);
  Button(IDC_G_START_DISABLED, kStartDisabled).SetImage(IDB_START_GAME, "PNG", 4, TRUE, TRUE);
  // The enabled and disabled push buttons and check boxes share one four-state picture.
  for (auto [id, at] : {std::pair{IDC_G_BUTTON, kButton}, std::pair{IDC_G_BUTTON_DISABLED, kButtonDisabled},
                        std::pair{IDC_G_CHECK, kCheck}, std::pair{IDC_G_CHECK_DISABLED, kCheckDisabled}}) {
    Button(id, at).SetImage(IDB_BUTTON, "PNG", 4, TRUE);
  }
  m_buttons[IDC_G_CHECK].SetCheck(BST_CHECKED);
  Button(IDC_G_LOGIN, kLogin).SetImage(IDB_LOGIN, "PNG", 4, TRUE);
  Button(IDC_G_SIGN_IN, kSignIn).SetImage(IDB_SIGN_IN, "PNG", 4, TRUE);
  Button(IDC_G_SCREENSHOT, kScreenshot).SetImage(IDB_SCREENSHOT, "PNG", 3, TRUE);
  Button(IDC_G_F4, kF4).SetImage(IDB_F4_HINT, "PNG", 1, TRUE);
  Button(IDC_G_F4_DISABLED, kF4Disabled).SetImage(IDB_F4_HINT, "PNG", 1, TRUE);
  m_buttons[IDC_G_F4].SetPressedOffset(1, 1);
  // Only the enabled variants get the hand cursor.
  for (UINT id : {IDC_G_START, IDC_G_SCREENSHOT, IDC_G_LOGIN, IDC_G_SIGN_IN, IDC_G_BUTTON, IDC_G_CHECK, IDC_G_F4}) {
    m_buttons[id].SetCursor(LoadCursorA(nullptr, IDC_HAND));
  }
}

void CGalleryDlg::SetUpAnimationsAndLinks() {
  // Each animation is subclassed, moved with its size kept, loaded from its resource and drawn.
  m_gifDownload.SubclassDlgItem(IDC_G_GIF_DOWNLOAD, this);
  m_gifDownload.SetWindowPos(nullptr, kGifDownload.x, kGifDownload.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_gifDownload.LoadFromResource(IDG_DOWNLOAD, "GIFTYPE");
  m_gifDownload.Draw();
  m_gifUser.SubclassDlgItem(IDC_G_GIF_USER, this);
  m_gifUser.SetWindowPos(nullptr, kGifUser.x, kGifUser.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_gifUser.LoadFromResource(IDG_USER, "GIFTYPE");
  m_gifUser.Draw();

  m_link.SubclassDlgItem(IDC_G_LINK, this);
  // Unlike the other moves, this one also sets the size, 64 by 16, because SWP_NOSIZE is absent.
  m_link.SetWindowPos(nullptr, kLink.x, kLink.y, 64, 16, SWP_NOZORDER);
  m_link.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  m_link.SetURL("https://tavrix.example/forum.php?mod=viewthread&tid=525292 ");
  m_link.SetCursor(LoadCursorA(nullptr, IDC_HAND));
  m_linkCommand.SubclassDlgItem(IDC_G_LINK_COMMAND, this);
  m_linkCommand.SetWindowPos(nullptr, kLinkCommand.x, kLinkCommand.y, 52, 16, SWP_NOZORDER);
  m_linkCommand.SetColors(kLinkBlue, kLinkBlue, kLinkBlue);
  m_linkCommand.SetUnderline(true, true);
  // This link has no URL set and runs in kSendCommand mode instead.
  m_linkCommand.SetMode(CHyperlink::kSendCommand);
  m_linkCommand.SetCursor(LoadCursorA(nullptr, IDC_HAND));
}

// Uses find rather than operator[], so asking about an ID never clicked returns 0 without adding
// an entry.
int CGalleryDlg::Clicks(UINT id) const {
  const auto count = m_clicks.find(id);
  return count == m_clicks.end() ? 0 : count->second;
}

LRESULT CGalleryDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Counting happens before base dispatch, so it also records clicks whose handlers end or hide
  // the dialog.
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) ++m_clicks[LOWORD(wParam)];
  if (message == kStartNotify) ++m_nStartNotifications;
  return CSkinDialog::WindowProc(message, wParam, lParam);
}
