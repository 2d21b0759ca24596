// The main window's look: its skin, the places of its controls and windows, the images and
// captions of its buttons. Places are the design's at 96 DPI, scaled to the window's DPI.
#include "app/page_links.h"
#include "app/site_commands.h"
#include "app/win32/main_dlg.h"
#include "app/win32/tab_page_dlgs.h"
#include "base/site.h"
#include "base/window_messages.h"
#include "res/resource.h"
#include "ui/framework/win_app.h"

namespace {

constexpr int kDragBandHeight = 119;
constexpr int kCornerDiameter = 6;
constexpr SkinMargins kFrameMargins{117, -1, -1, -1};
constexpr float kCaptionX = 34;
constexpr float kCaptionY = 9;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kDisabledOnBlue = 0xFF8FA3C8;

struct Place {
  int x, y, width, height;
};

// Where each page window lies in the client area, and its template.
struct PageWindow {
  int window;
  UINT nIDTemplate;
  Place place;
};
constexpr PageWindow kPanels[] = {
    {kSignaturePanel, IDD_WEB_PANEL, {4, 117, 730, 297}},
    {kGiftPagePanel, IDD_WEB_PANEL, {4, 117, 525, 299}},
    {kLoginPanel, IDD_LOGIN_PANEL, {529, 117, 204, 120}},
    {kGiftSidePanel, IDD_WEB_PANEL, {529, 237, 204, 180}},
};
// Where each web panel's page browser lies inside the panel, and the page it loads at once (0: none).
struct WebPanelBrowser {
  int window;
  RECT browser;
  UINT nIDAddress;
};
constexpr WebPanelBrowser kWebPanelBrowsers[] = {
    {kSignaturePanel, {0, 3, 730, 300}, IDS_SIGNATURE_URL},
    {kGiftPagePanel, {0, 0, 525, 299}, 0},
    {kGiftSidePanel, {0, 0, 204, 180}, IDS_GIFT_SIDE_URL},
};
constexpr PageWindow kTabPages[] = {
    {kNewsPage, IDD_NEWS_PAGE, {4, 120, 524, 300}},
    {kBonusPanel, IDD_BONUS_PANEL, {4, 120, 524, 300}},
    {kNamingPage, IDD_NAMING_PAGE, {4, 120, 730, 300}},
    {kVideoPage, IDD_VIDEO_PAGE, {4, 120, 730, 300}},
};
constexpr Place kSideBrowserPlace{528, 120, 206, 300};

// Image buttons: control, picture, state pictures in its strip, place (size from the picture).
struct ImageButton {
  UINT id;
  UINT picture;
  int frames;
  POINT at;
};
constexpr ImageButton kImageButtons[] = {
    {IDC_FORUM, IDB_TITLE_FORUM, 4, {632, 5}},        {IDC_MENU, IDB_TITLE_MENU, 4, {658, 5}},
    {IDC_MINIMIZE, IDB_TITLE_MINIMIZE, 4, {684, 5}},  {IDC_HIDE, IDB_TITLE_HIDE, 4, {710, 5}},
    {IDC_ACCELERATOR, IDB_ACCELERATOR, 4, {492, 32}}, {IDC_START_GAME, IDB_START_GAME, 4, {16, 431}},
    {IDC_SCREENSHOT, IDB_SCREENSHOT, 3, {160, 441}},  {IDC_F4_HINT, IDB_F4_HINT, 1, {192, 441}},
    {IDC_DANCE, IDB_BUTTON, 4, {290, 450}},
};

// The pictures of the six tabs; drawn over IDB_TAB_HOVER while hovered and IDB_TAB_CHECKED
// while pressed or checked.
constexpr UINT kTabPictures[kTabCount] = {IDB_TAB_NEWS,  IDB_TAB_BONUS,     IDB_TAB_NAMING,
                                          IDB_TAB_VIDEO, IDB_TAB_SIGNATURE, IDB_TAB_GIFTS};
constexpr POINT kFirstTab{12, 32};
constexpr int kTabStep = 80;

// The footer's check boxes: a 16-pixel box and its caption to the right.
constexpr UINT kCheckBoxes[] = {IDC_SPEED_MODE, IDC_AUTO_PREPARE, IDC_RUN_ADD, IDC_MAP};
constexpr Place kCheckBoxPlaces[] = {{488, 446, 72, 16}, {240, 446, 72, 16}, {322, 446, 72, 16}, {404, 446, 72, 16}};
constexpr Place kFeedbackPlace{664, 447, 52, 16};

RECT ScaledPlace(const CSkinDialog& dialog, const Place& p) { return dialog.ScaledRect(p.x, p.y, p.width, p.height); }

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

void MoveWindowTo(HWND window, const RECT& r) {
  if (window != nullptr)
    ::SetWindowPos(window, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

SkinTextItem Caption(const std::string& text, float x, float y, float width, float height, std::uint32_t color) {
  SkinTextItem item;
  item.text = text;
  item.color = color;
  item.lineAlign = kAlignCenter;
  item.layout = {x, y, width, height};
  return item;
}

// The caption under a tab's picture, where the pictures of tabs 1 to 4 carry theirs.
SkinTextItem TabCaption(const std::string& text, std::uint32_t color) {
  SkinTextItem item = Caption(text, 0, 56, 76, 18, color);
  item.align = kAlignCenter;
  return item;
}

}  // namespace

// Frame, logo, header picture and the caption, white on the header band.
void CMainDlg::SetUpSkin() {
  SetBackColor(RGB(255, 255, 255));
  SetDragHeight(kDragBandHeight);
  SetCornerDiameters(kCornerDiameter, kCornerDiameter, kCornerDiameter, kCornerDiameter);
  SetSwallowKeys(true, true, true);
  SetStaticsOnSkin(RGB(0, 0, 0));
  Skin().AddFrameImage(IDB_FRAME, "PNG", kFrameMargins, RECT{-1, -1, -1, -1}, true);
  Skin().AddImage(IDB_LOGO, "PNG", 1, 1);
  Skin().AddImage(IDB_HEADER, "PNG", 420, 2);
  Skin().AddText(Caption(LoadText(IDS_CAPTION), kCaptionX, kCaptionY, 300, 14, kWhite));
}

CSkinButtonEx& CMainDlg::Button(UINT id) {
  CSkinButtonEx& button = m_buttons[id];
  if (button.m_hWnd == nullptr) button.SubclassDlgItem(id, this);
  return button;
}

// The signature panel, the gift page panel, the login panel and the gift side panel of tab 6,
// each hidden at its place.
void CMainDlg::CreatePanels() {
  for (const PageWindow& panel : kPanels) {
    const RECT r = ScaledPlace(*this, panel.place);
    if (panel.window == kLoginPanel) {
      m_pLoginPanel = std::make_unique<CLoginPanelDlg>(this);
      m_pLoginPanel->CreateAt(r.left, r.top, Width(r), Height(r));
      continue;
    }
    auto& page = m_pages[panel.window];
    if (page == nullptr) {
      if (panel.nIDTemplate == IDD_WEB_PANEL) {
        page = std::make_unique<CWebPanelDlg>(this);
      } else {
        page = std::make_unique<CPageDlg>(panel.nIDTemplate, this);
      }
    }
    page->CreateAt(r.left, r.top, Width(r), Height(r));
    if (panel.nIDTemplate == IDD_WEB_PANEL) CreateWebPanel(panel.window);
  }
}

// Its browser's place, the main window's link message for every suffix, and its first page.
void CMainDlg::CreateWebPanel(int window) {
  CWebPanelDlg* panel = WebPanel(window);
  for (const WebPanelBrowser& b : kWebPanelBrowsers) {
    if (b.window != window) continue;
    PlaceWebPanelBrowser(b.window);
    panel->SetNotifyTarget(m_hWnd, WM_PANEL_LINK);
    panel->SetLinkSuffixes(PanelLinkSuffixes(LoadText(IDS_TAB_NAME), LoadText(IDS_LOGIN_LINK)));
    if (b.nIDAddress != 0) panel->NavigateDeferred(LoadText(b.nIDAddress));
  }
}

// Tab 1 current (its button is checked from the first frame on) and its page shown; the pages of
// tabs 2 to 4 hidden.
void CMainDlg::CreateTabPages() {
  m_nCurrentTab = 1;
  const TabNameSelector selectTab = [this](const std::string& name) { SelectTabByName(name); };
  m_pages[kNewsPage] = std::make_unique<CNewsPageDlg>(this, selectTab);
  m_pBonusPanel = std::make_unique<CBonusToolsDlg>(this);
  m_pages[kNamingPage] = std::make_unique<CNamingPageDlg>(this, selectTab);
  m_pages[kVideoPage] = std::make_unique<CVideoPageDlg>(this, selectTab);
  for (const PageWindow& tab : kTabPages) {
    const RECT r = ScaledPlace(*this, tab.place);
    if (tab.window == kBonusPanel) {
      m_pBonusPanel->CreateAt(r.left, r.top, Width(r), Height(r));
      continue;
    }
    m_pages[tab.window]->CreateAt(r.left, r.top, Width(r), Height(r));
  }
  m_pages[kNewsPage]->ShowWindow(SW_SHOWNA);
}

// White in every state, underlined while hovered, opening the forum thread.
void CMainDlg::SetUpFeedbackLink() {
  m_feedbackLink.SubclassDlgItem(IDC_FEEDBACK, this);
  MoveWindowTo(m_feedbackLink.m_hWnd, ScaledPlace(*this, kFeedbackPlace));
  m_feedbackLink.SetColors(RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255));
  m_feedbackLink.SetUnderline(false, true);
  m_feedbackLink.SetURL(SiteAddress(kForumThreadPath));
  m_feedbackLink.SetCursor(LoadCursorA(nullptr, IDC_HAND));
}

void CMainDlg::PlaceSideBrowser() {
  m_sideBrowser.Create(this, IDC_SIDE_BROWSER, ScaledPlace(*this, kSideBrowserPlace), true);
  OnEvent(IDC_SIDE_BROWSER, kDispBeforeNavigate2,
          CWebBrowser2::OnBeforeNavigate2([this](const BeforeNavigate2Args& a) { OnSideBrowserBeforeNavigate2(a); }));
}

// The pictures for the window's DPI, each button taking its picture's size at its scaled place.
void CMainDlg::PlaceImageButtons() {
  for (const ImageButton& b : kImageButtons) {
    CSkinButtonEx& button = Button(b.id);
    button.SetImage(b.picture, "PNG", b.frames, TRUE, b.id == IDC_START_GAME);
    button.SetWindowPos(nullptr, Scaled(b.at.x), Scaled(b.at.y), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  for (int i = 0; i < kTabCount; ++i) {
    CSkinButtonEx& tab = Button(kTabButtons[i]);
    tab.SetImages(kTabPictures[i], IDB_TAB_HOVER, IDB_TAB_CHECKED, 0, TRUE);
    tab.SetWindowPos(nullptr, Scaled(kFirstTab.x + kTabStep * i), Scaled(kFirstTab.y), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void CMainDlg::PlaceCheckBoxes() {
  for (std::size_t i = 0; i < std::size(kCheckBoxes); ++i) {
    CSkinButtonEx& box = Button(kCheckBoxes[i]);
    box.SetImage(IDB_CHECKBOX, "PNG", 4);
    MoveWindowTo(box.m_hWnd, ScaledPlace(*this, kCheckBoxPlaces[i]));
  }
}

void CMainDlg::PlaceWebPanelBrowser(int window) {
  for (const WebPanelBrowser& b : kWebPanelBrowsers) {
    if (b.window != window) continue;
    const RECT r = ScaledRect(b.browser);
    WebPanel(window)->SetBrowserRect(r.left, r.top, r.right, r.bottom);
  }
}

// Every control and window at its place for a new DPI.
void CMainDlg::OnDpiChanged() {
  PlaceImageButtons();
  PlaceCheckBoxes();
  MoveWindowTo(m_feedbackLink.m_hWnd, ScaledPlace(*this, kFeedbackPlace));
  PlaceStatusLine();
  for (const PageWindow& panel : kPanels) {
    HWND window = PageWindowOf(panel.window);
    if (window == nullptr) continue;
    MoveWindowTo(window, ScaledPlace(*this, panel.place));
    PlaceWebPanelBrowser(panel.window);
  }
  for (const PageWindow& tab : kTabPages) MoveWindowTo(PageWindowOf(tab.window), ScaledPlace(*this, tab.place));
  m_sideBrowser.Move(ScaledPlace(*this, kSideBrowserPlace));
}

// The window made for a page's place: the login and bonus panels stand in for theirs; null before
// it exists.
HWND CMainDlg::PageWindowOf(int window) const {
  if (window == kLoginPanel) return m_pLoginPanel != nullptr ? m_pLoginPanel->m_hWnd : nullptr;
  if (window == kBonusPanel) return m_pBonusPanel != nullptr ? m_pBonusPanel->m_hWnd : nullptr;
  return m_pages[window] != nullptr ? m_pages[window]->m_hWnd : nullptr;
}

void CMainDlg::SetUpImageButtons() {
  PlaceImageButtons();
  Button(IDC_TAB_NEWS).SetCheck(BST_CHECKED);  // tab 1 is current from the first frame on
  for (UINT id : {IDC_TAB_SIGNATURE, IDC_TAB_GIFTS, IDC_ACCELERATOR}) {
    CSkinButtonEx& button = Button(id);
    const std::string caption = button.GetWindowText();
    button.SetTextStyles(TabCaption(caption, kWhite), TabCaption(caption, kWhite), TabCaption(caption, kWhite),
                         TabCaption(caption, kDisabledOnBlue));
  }
  const std::string dance = Button(IDC_DANCE).GetWindowText();
  SkinTextItem danceCaption = Caption(dance, 0, 0, 80, 26, 0xFF1A4FC0);
  danceCaption.align = kAlignCenter;
  Button(IDC_DANCE).SetTextStyles(danceCaption, danceCaption, danceCaption, danceCaption);
  for (UINT id : {IDC_START_GAME, IDC_SCREENSHOT, IDC_ACCELERATOR, IDC_FORUM, IDC_MENU, IDC_MINIMIZE, IDC_HIDE}) {
    Button(id).SetCursor(LoadCursorA(nullptr, IDC_HAND));
  }
  for (UINT id : kTabButtons) Button(id).SetCursor(LoadCursorA(nullptr, IDC_HAND));
}

// A box from IDB_CHECKBOX and the caption white beside it, on the dark footer.
void CMainDlg::SetUpCheckBoxes() {
  PlaceCheckBoxes();
  for (std::size_t i = 0; i < std::size(kCheckBoxes); ++i) {
    CSkinButtonEx& box = Button(kCheckBoxes[i]);
    const Place& p = kCheckBoxPlaces[i];
    const std::string text = box.GetWindowText();
    const SkinTextItem caption = Caption(text, 20, 0, static_cast<float>(p.width - 20), 16, kWhite);
    box.SetTextStyles(caption, caption, caption,
                      Caption(text, 20, 0, static_cast<float>(p.width - 20), 16, kDisabledOnBlue));
  }
}
