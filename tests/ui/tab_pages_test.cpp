// The main window's web pages and tabs in this process: browser events delivered to the windows'
// handlers as the control delivers them, the windows and tab buttons each switch leaves, the gift
// page's reloads, and keys for a page's form reaching the browser's own key translation.
#include <gtest/gtest.h>

#include <exdisp.h>

#include <regex>
#include <string>
#include <vector>

#include "app/win32/browser_page_dlg.h"
#include "app/win32/main_dlg.h"
#include "app/win32/web_panel_dlg.h"
#include "base/app_path.h"
#include "base/window_messages.h"
#include "platform/sim/recording_shell.h"
#include "res/resource.h"
#include "tests/temp_dir.h"
#include "tests/ui/test_windows.h"
#include "ui/framework/ole_control_container.h"
#include "ui/framework/ole_control_site.h"
#include "ui/framework/win_app.h"

namespace {

constexpr int kTabButtons[] = {IDC_TAB_NEWS,  IDC_TAB_BONUS,     IDC_TAB_NAMING,
                               IDC_TAB_VIDEO, IDC_TAB_SIGNATURE, IDC_TAB_GIFTS};

// The page windows by their places in the main window.
enum PageId { kNews, kBonus, kNaming, kVideo, kSignature, kGiftPage, kLogin, kGiftSide, kPageCount };
const RECT kPlaces[kPageCount] = {{4, 120, 528, 420}, {4, 120, 528, 420}, {4, 120, 734, 420},   {4, 120, 734, 420},
                                  {4, 117, 734, 414}, {4, 117, 529, 416}, {529, 117, 733, 237}, {529, 237, 733, 417}};

class TabPagesTest : public testing::Test {
 protected:
  // Points the app path at the test's temporary folder before the dialog is created, so the dialog
  // starts with that folder as its path.
  void SetUp() override {
    g_strAppPath = folder.Prefix();
    ASSERT_TRUE(main.Create());
    main.ShowWindow(SW_SHOWNA);
    // Gives the dialog 300 ms of messages, so anything it posts while starting up is handled
    // before its children are searched.
    PumpFor(300);
    for (HWND child = GetWindow(main.m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      char className[16] = {};
      GetClassNameA(child, className, sizeof className);
      // Only children of the standard dialog class "#32770" are page candidates.
      if (std::string(className) != "#32770") continue;
      RECT place{};
      GetWindowRect(child, &place);
      // MapWindowPoints treats the RECT as two POINTs and turns screen coordinates into the main
      // window's client coordinates, so they compare with kPlaces.
      MapWindowPoints(nullptr, main.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
      for (int page = 0; page < kPageCount; ++page) {
        const bool bonusOrNews = page == kNews || page == kBonus;
        // A child goes to the first page whose place matches exactly and that has no window yet.
        if (!EqualRect(&place, &kPlaces[page]) || pages[page] != nullptr) continue;
        // News and bonus share a place. The child holding IDC_NEWS_BROWSER is news and any other
        // is bonus, so a child at {4,120,528,420} without that control skips kNews and lands on
        // kBonus.
        if (bonusOrNews && (GetDlgItem(child, IDC_NEWS_BROWSER) != nullptr) != (page == kNews)) continue;
        // Naming and video share a place too, and each needs its own browser control. A child
        // holding only IDC_VIDEO_BROWSER skips kNaming here and is taken by the next check.
        if (page == kNaming && GetDlgItem(child, IDC_NAMING_BROWSER) == nullptr) continue;
        if (page == kVideo && GetDlgItem(child, IDC_VIDEO_BROWSER) == nullptr) continue;
        pages[page] = child;
        break;
      }
    }
    // Every page must be found, or the test stops here with the missing index.
    for (int page = 0; page < kPageCount; ++page) ASSERT_NE(pages[page], nullptr) << "page " << page;
  }
  void TearDown() override {
    main.DestroyWindow();
    // Pumps after destroying, so messages posted while the windows go away are handled while this
    // fixture still exists.
    PumpMessages();
  }

  CWnd* PageWnd(PageId page) const { return CWnd::FromHandlePermanent(pages[page]); }
  // Null for a page whose object is not a CWebPanelDlg, since the dynamic_cast fails.
  CWebPanelDlg* Panel(PageId page) const { return dynamic_cast<CWebPanelDlg*>(PageWnd(page)); }

  // BeforeNavigate2 of the browser as the control raises it; true when the handler cancelled.
  static bool BeforeNavigate(CWnd* owner, UINT browser, const wchar_t* address) {
    VARIANT url;
    VariantInit(&url);
    url.vt = VT_BSTR;
    url.bstrVal = SysAllocString(address);
    VARIANT empty[4];
    VARIANT_BOOL cancel = VARIANT_FALSE;
    // BeforeNavigate2 takes seven arguments: dispatch, URL, flags, target frame, post data,
    // headers and cancel. In reverse order args[6] is the dispatch and args[0] the cancel flag the
    // handler writes through.
    VARIANT args[7];
    for (VARIANT& arg : args) VariantInit(&arg);
    args[6].vt = VT_DISPATCH;  // arguments arrive last first
    args[5].vt = VT_VARIANT | VT_BYREF;
    args[5].pvarVal = &url;
    // Flags, target frame, post data and headers go as empty variants by reference, filling
    // args[4] down to args[1].
    for (int i = 0; i < 4; ++i) {
      VariantInit(&empty[i]);
      args[4 - i].vt = VT_VARIANT | VT_BYREF;
      args[4 - i].pvarVal = &empty[i];
    }
    args[0].vt = VT_BOOL | VT_BYREF;
    args[0].pboolVal = &cancel;
    // No named arguments, seven positional ones.
    DISPPARAMS params{args, nullptr, 7, 0};
    // DispatchEvent must report that the owner has a handler for this event on this control id.
    EXPECT_TRUE(owner->DispatchEvent(browser, kDispBeforeNavigate2, &params));
    // Only url owns memory; the empty variants and the cancel flag need no clearing.
    VariantClear(&url);
    return cancel == VARIANT_TRUE;
  }

  // Tab numbers 1 to 6 whose button reports BST_CHECKED, in ascending order. A one-element vector
  // means exactly one button is checked.
  std::vector<int> CheckedTabs() const {
    std::vector<int> checked;
    for (int tab = 1; tab <= 6; ++tab) {
      if (SendMessageA(GetDlgItem(main.m_hWnd, kTabButtons[tab - 1]), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        checked.push_back(tab);
      }
    }
    return checked;
  }

  // The visible pages, and the side browser's place (the control or its stand-in) as kPageCount.
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (int page = 0; page < kPageCount; ++page) {
      if (IsWindowVisible(pages[page])) shown.push_back(page);
    }
    // The first visible child at this place adds kPageCount once, after the page indexes, so
    // expected vectors list it last.
    const RECT side{528, 120, 734, 420};
    for (HWND child = GetWindow(main.m_hWnd, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT place{};
      GetWindowRect(child, &place);
      MapWindowPoints(nullptr, main.m_hWnd, reinterpret_cast<POINT*>(&place), 2);
      if (EqualRect(&place, &side) && IsWindowVisible(child)) {
        shown.push_back(kPageCount);
        break;
      }
    }
    return shown;
  }

  // A click on a tab button, with the unchecking of the others that it posts.
  void Click(int id) const {
    // BM_CLICK runs the button's click handler before returning.
    SendMessageA(GetDlgItem(main.m_hWnd, id), BM_CLICK, 0, 0);
    PumpMessages();
  }

  // The address the gift panel holds pending, which is empty until tab 6 has been entered.
  std::string GiftAddress() const { return Panel(kGiftPage)->PendingAddress(); }

  // The address the gift page's browser was last sent to.
  std::wstring GiftBrowserLocation() const {
    IWebBrowser2* control = nullptr;
    IDispatch* dispatch = Panel(kGiftPage)->PageBrowser().m_browser.GetControlSite()->GetDispatch();
    // Empty when the control's dispatch is not a web browser.
    if (FAILED(dispatch->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&control)))) return L"";
    BSTR location = nullptr;
    control->get_LocationURL(&location);
    control->Release();
    // The location BSTR may be null; it is copied into the wstring before being freed.
    std::wstring text = location != nullptr ? location : L"";
    SysFreeString(location);
    return text;
  }

  // Declared before main, so the folder is destroyed after the dialog.
  TempDir folder;
  CMainDlg main;
  // Page windows by PageId, filled by SetUp.
  HWND pages[kPageCount] = {};
};

TEST_F(TabPagesTest, EachTabButtonShowsItsWindowsAndChecksItselfAlone) {
  struct Case {
    int tab;
    std::vector<int> shown;
  };
  // The cases run in this order, each from the tab the previous click left. Tabs 1 and 2 also show
  // the side browser, and tab 6 shows the gift page with the login and gift side panels.
  const Case cases[] = {
      {3, {kNaming}},
      {1, {kNews, kPageCount}},
      {5, {kSignature}},
      {6, {kGiftPage, kLogin, kGiftSide}},
      {2, {kBonus, kPageCount}},
      {4, {kVideo}},
  };
  EXPECT_EQ(Shown(), (std::vector<int>{kNews, kPageCount})) << "tab 1 at start";
  EXPECT_EQ(CheckedTabs(), std::vector<int>{1});
  for (const Case& c : cases) {
    Click(kTabButtons[c.tab - 1]);
    EXPECT_EQ(Shown(), c.shown) << "tab " << c.tab;
    EXPECT_EQ(CheckedTabs(), std::vector<int>{c.tab}) << "tab " << c.tab;
  }
}

// The links of the edge-case list, each from tab 1.
TEST_F(TabPagesTest, LinksInPagesPanelsAndTheSideBrowser) {
  struct Case {
    const char* what;
    PageId owner;  // kPageCount: the side browser
    const wchar_t* url;
    bool cancelled;
    int tabAfter;
    bool loginRequested;
  };
  // Each case starts from tab 1. The news page switches to tab 3 and cancels only on the
  // lower-case fragment, while a panel honours upper case too. The news page goes to tab 5 without
  // cancelling, and the side browser switches only to tab 2. Only the login callback raises a
  // login request. "javascript:;" is cancelled in a panel but not in a page.
  const Case cases[] = {
      {"news page tab 3", kNews, L"http://www.tavrix.example/x#qspeedtab3", true, 3, false},
      {"news page upper case", kNews, L"http://www.tavrix.example/x#QSPEEDTAB3", false, 1, false},
      {"panel upper case", kSignature, L"http://www.tavrix.example/x#QSPEEDTAB3", true, 3, false},
      {"news page tab 5", kNews, L"http://www.tavrix.example/x#qspeedtab5", false, 5, false},
      {"side browser tab 5", kPageCount, L"http://www.tavrix.example/x#qspeedtab5", false, 1, false},
      {"side browser tab 2", kPageCount, L"http://www.tavrix.example/x#qspeedtab2", true, 2, false},
      {"panel login", kGiftSide, L"http://www.tavrix.example/cb?CALLBACKCMD:LOGIN", true, 1, true},
      {"panel void script", kGiftPage, L"javascript:;", true, 1, false},
      {"page void script", kNaming, L"javascript:;", false, 1, false},
      {"panel plain link", kSignature, L"http://www.tavrix.example/news.shtml", false, 1, false},
  };
  // Browser control ids by PageId, with 0 for bonus and login, which no case raises events on.
  const UINT browsers[] = {IDC_NEWS_BROWSER,  0, IDC_NAMING_BROWSER, IDC_VIDEO_BROWSER, IDC_PANEL_BROWSER,
                           IDC_PANEL_BROWSER, 0, IDC_PANEL_BROWSER};
  int loginRequests = 0;
  // Counts WM_LOGIN_REQUEST arriving at the login page; the count is reset for each case.
  PageWnd(kLogin)->OnMessage(WM_LOGIN_REQUEST, [&](WPARAM, LPARAM) {
    ++loginRequests;
    return LRESULT{0};
  });
  for (const Case& c : cases) {
    Click(IDC_TAB_NEWS);
    loginRequests = 0;
    CWnd* owner = c.owner == kPageCount ? &main : PageWnd(c.owner);
    // kPageCount sends the event to the main window with the side browser's id.
    const UINT browser = c.owner == kPageCount ? IDC_SIDE_BROWSER : browsers[c.owner];
    EXPECT_EQ(BeforeNavigate(owner, browser, c.url), c.cancelled) << c.what;
    PumpMessages();  // the panels' link messages and the login request
    EXPECT_EQ(loginRequests, c.loginRequested ? 1 : 0) << c.what;
    EXPECT_EQ(CheckedTabs(), std::vector<int>{c.tabAfter}) << c.what;
    // Maps the expected tab to the page it shows. Tab 4 falls through to kVideo, and no case
    // expects tab 6.
    EXPECT_TRUE(IsWindowVisible(pages[c.tabAfter == 1   ? kNews
                                      : c.tabAfter == 2 ? kBonus
                                      : c.tabAfter == 3 ? kNaming
                                      : c.tabAfter == 5 ? kSignature
                                                        : kVideo]))
        << c.what;
  }
}

TEST_F(TabPagesTest, TheGiftPageReloadsOnEnteringTabSixWithANewQuery) {
  const std::string page = LoadText(IDS_GIFT_PAGE_URL);
  // The gift page address with '.' and '?' escaped, then '?' and eight upper-case hex digits, so
  // only the query may vary between loads.
  const std::regex query(std::regex_replace(page, std::regex(R"([.?])"), R"(\$&)") + R"(\?[0-9A-F]{8})");
  EXPECT_EQ(GiftAddress(), "") << "not loaded before tab 6";

  Click(IDC_TAB_GIFTS);
  const std::string first = GiftAddress();
  EXPECT_TRUE(std::regex_match(first, query)) << first;
  // Widened byte by byte, which matches only for ASCII addresses.
  const std::wstring wide(first.begin(), first.end());
  // The pending address alone does not show a navigation, so the control's location is polled up
  // to PumpUntil's default 3 s.
  EXPECT_TRUE(PumpUntil([&] { return GiftBrowserLocation() == wide; })) << "navigated once the timer fired";

  // A link to tab 6 while tab 6 is current, then a click on it, keeps the same pending address.
  SendMessageA(main.m_hWnd, WM_PANEL_LINK, 6, 0);
  Click(IDC_TAB_GIFTS);
  EXPECT_EQ(GiftAddress(), first) << "tab 6 current: no reload";

  Click(IDC_TAB_SIGNATURE);
  // Leaving for tab 5 and linking back to 6 must draw a new query.
  SendMessageA(main.m_hWnd, WM_PANEL_LINK, 6, 0);
  const std::string second = GiftAddress();
  EXPECT_TRUE(std::regex_match(second, query)) << second;
  EXPECT_NE(second, first);
  const std::wstring wideSecond(second.begin(), second.end());
  EXPECT_TRUE(PumpUntil([&] { return GiftBrowserLocation() == wideSecond; }));
}

// A page's new window lands in the hidden popup browser, whose navigation is handed to the user's
// browser instead; the panel's own page stays as it was.
TEST_F(TabPagesTest, APanelsNewWindowOpensInTheUsersBrowser) {
  platform::sim::RecordingShell shell;
  // A separate panel over a recording shell, so opened addresses are recorded and not started.
  CWebPanelDlg panel(&main, &shell);
  ASSERT_TRUE(panel.CreateAt(4, 117, 730, 297));
  panel.SetBrowserRect(0, 3, 730, 300);
  ASSERT_NE(panel.PopupBrowser().m_hWnd, nullptr);
  EXPECT_FALSE(IsWindowVisible(panel.PopupBrowser().m_hWnd));

  IDispatch* window = nullptr;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  // NewWindow2's two arguments in reverse order: two[1] receives the new window's dispatch and
  // two[0] is the cancel flag.
  VARIANT two[2];
  two[1].vt = VT_DISPATCH | VT_BYREF;
  two[1].ppdispVal = &window;
  two[0].vt = VT_BOOL | VT_BYREF;
  two[0].pboolVal = &cancel;
  DISPPARAMS newWindow{two, nullptr, 2, 0};
  EXPECT_TRUE(panel.DispatchEvent(IDC_PANEL_BROWSER, kDispNewWindow2, &newWindow));
  ASSERT_NE(window, nullptr) << "the popup browser's Application";
  // Cancel stays false, so the new window loads in the returned popup browser.
  EXPECT_EQ(cancel, VARIANT_FALSE);
  IWebBrowser2* popup = nullptr;
  ASSERT_EQ(window->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&popup)), S_OK);
  VARIANT_BOOL registered = VARIANT_FALSE;
  popup->get_RegisterAsBrowser(&registered);
  // The popup browser must be registered as a browser.
  EXPECT_EQ(registered, VARIANT_TRUE);
  popup->Release();
  // Releases both references obtained above.
  window->Release();

  // The popup's navigation is cancelled and passed once to the shell with verb "open".
  EXPECT_TRUE(BeforeNavigate(&panel, IDC_POPUP_BROWSER, L"http://www.tavrix.example/event.shtml"));
  ASSERT_EQ(shell.Opens().size(), 1u);
  const platform::sim::RecordingShell::Opened expected{"open", "http://www.tavrix.example/event.shtml", 1};
  EXPECT_EQ(shell.Opens()[0], expected);
  EXPECT_FALSE(IsWindowVisible(panel.PopupBrowser().m_hWnd));
  // Anything but a web address stays with the page: no file, share or protocol handler is started.
  for (const wchar_t* other : {L"file:///C:/Windows/System32/calc.exe", L"\\\\attacker\\share\\setup.exe",
                               L"ms-settings:", L"javascript:alert(1)"}) {
    EXPECT_TRUE(BeforeNavigate(&panel, IDC_POPUP_BROWSER, other));
  }
  // Still one open after the four non-web addresses, each of which was cancelled.
  EXPECT_EQ(shell.Opens().size(), 1u);
  panel.DestroyWindow();
}

// An in-place active object that records the keys offered to it and takes some of them.
class KeyRecorder : public IOleInPlaceActiveObject {
 public:
  // taken lists the keys TranslateAccelerator claims with S_OK.
  KeyRecorder(HWND window, std::vector<WPARAM> taken) : window_(window), taken_(std::move(taken)) {}
  STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleWindow) ||
        IsEqualIID(riid, IID_IOleInPlaceActiveObject)) {
      *ppv = this;
      AddRef();
      return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
  }
  // The counts never delete the object, which lives on the stack; refs lets the test check that
  // the container released what it took.
  STDMETHODIMP_(ULONG) AddRef() override { return ++refs; }
  STDMETHODIMP_(ULONG) Release() override { return --refs; }
  STDMETHODIMP GetWindow(HWND* phwnd) override {
    *phwnd = window_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
  // Records the wParam of every message offered, characters included. Returns S_OK for keys in
  // taken_ and S_FALSE otherwise, so the caller carries on with the key.
  STDMETHODIMP TranslateAccelerator(LPMSG msg) override {
    offered.push_back(msg->wParam);
    for (WPARAM key : taken_) {
      if (key == msg->wParam) return S_OK;
    }
    return S_FALSE;
  }
  STDMETHODIMP OnFrameWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP OnDocWindowActivate(BOOL) override { return S_OK; }
  STDMETHODIMP ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override { return S_OK; }
  STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }

  std::vector<WPARAM> offered;
  ULONG refs = 1;

 private:
  HWND window_;
  std::vector<WPARAM> taken_;
};

// A key typed into a page's form field goes to the browser's own translation and, when the browser
// leaves it, to the field as typed: Space and Enter reach the page. Outside the browser the page's
// filter still swallows them.
TEST_F(TabPagesTest, KeysForAPageFormGoToTheBrowserNotToThePagesFilter) {
  auto* news = dynamic_cast<CBrowserPageDlg*>(PageWnd(kNews));
  ASSERT_NE(news, nullptr);
  CWebBrowser2& browser = news->Browser().m_browser;
  ASSERT_NE(browser.m_hWnd, nullptr);
  // A form field inside the browser's window.
  HWND field = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_WANTRETURN, 0, 0, 100, 40,
                               browser.m_hWnd, nullptr, GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(field, nullptr);
  // The recorder answers for the browser's window and claims Tab and Delete.
  KeyRecorder control(browser.m_hWnd, {VK_TAB, VK_DELETE});
  COleControlContainer* container = browser.GetControlSite()->m_pCtrlCont;
  // The container now offers keys to the recorder.
  container->SetActiveObject(&control, nullptr);

  struct Case {
    HWND target;
    WPARAM key;
    bool offered;       // to the browser's translation
    const char* typed;  // what the field holds afterwards
    bool taken;
  };
  // In the field every key is offered and counted as taken. Space and Enter, which the recorder
  // leaves, still reach the field, with Enter giving "\r\n" in the multiline edit. Tab and Delete,
  // which the recorder claims, leave the field empty. On the page nothing is offered: Enter and
  // Space are swallowed but 'C' is not.
  const Case cases[] = {
      {field, VK_SPACE, true, " ", true},        {field, VK_RETURN, true, "\r\n", true},
      {field, VK_TAB, true, "", true},           {field, VK_DELETE, true, "", true},
      {field, VK_ESCAPE, true, "", true},        {pages[kNews], VK_RETURN, false, "", true},
      {pages[kNews], VK_SPACE, false, "", true}, {pages[kNews], 'C', false, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    control.offered.clear();
    SetWindowTextA(field, "");
    // lParam 1 is a repeat count of one.
    MSG msg{c.target, WM_KEYDOWN, c.key, 1, GetTickCount(), {}};
    EXPECT_EQ(CWnd::WalkPreTranslateTree(main.m_hWnd, &msg) != FALSE, c.taken);
    EXPECT_EQ(control.offered, c.offered ? std::vector<WPARAM>{c.key} : std::vector<WPARAM>{});
    // Pumps 50 ms with a condition that never holds, so keys passed on reach the field before it
    // is read.
    PumpUntil([] { return false; }, 50);
    char text[16] = {};
    GetWindowTextA(field, text, sizeof text);
    EXPECT_STREQ(text, c.typed);
  }
  // A WM_CHAR aimed at the field is offered to the recorder too.
  MSG character{field, WM_CHAR, 'c', 1, GetTickCount(), {}};
  EXPECT_TRUE(CWnd::WalkPreTranslateTree(main.m_hWnd, &character));
  EXPECT_EQ(control.offered.back(), static_cast<WPARAM>('c')) << "characters are offered too";

  container->SetActiveObject(nullptr, nullptr);
  // Clearing the active object must release the container's reference, leaving refs at 1.
  EXPECT_EQ(control.refs, 1u) << "the container lets go of it";
  DestroyWindow(field);
}

}  // namespace
