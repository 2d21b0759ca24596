// The browser host: the site manager, the browser site's answers through its interfaces, and the
// Web Browser control in a window (Wine's control, which has no rendering engine here).
#include <gtest/gtest.h>

#include <exdisp.h>

#include <memory>
#include <string>

#include "tests/ui/html_fakes.h"
#include "tests/ui/test_windows.h"
#include "tests/ui/ui_test_resource.h"
#include "ui/browser/browser_occ_manager.h"
#include "ui/browser/browser_site.h"
#include "ui/browser/web_browser2.h"
#include "ui/framework/dialog.h"
#include "ui/framework/ole_control_container.h"

namespace {

constexpr UINT kBrowserId = 1004;
// A GUID that is not the document-host command group, used to show that other groups are refused.
const GUID kOtherGroup = {0x12345678, 0x1234, 0x1234, {1, 2, 3, 4, 5, 6, 7, 8}};

class BrowserHostTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(host.Create()); }
  void TearDown() override {
    host.DestroyWindow();
    PumpMessages();
  }

  CDialog host{IDD_TEST_CONTROLS};
  // Members are built in declaration order, so host exists before container takes its address.
  COleControlContainer container{&host};
  const CControlCreationInfo info{CWebBrowser2::kClsid, kBrowserId};
};

TEST_F(BrowserHostTest, ManagerMakesBrowserSitesForControlDescriptionsOnly) {
  CBrowserOccManager manager;
  // Without a control description no site is made.
  EXPECT_EQ(manager.CreateSite(&container, nullptr), nullptr);
  std::unique_ptr<COleControlSite> site(manager.CreateSite(&container, &info));
  ASSERT_NE(site, nullptr);
  EXPECT_NE(dynamic_cast<CBrowserSite*>(site.get()), nullptr);
  EXPECT_EQ(site->m_pCtrlCont, &container);
  COccManager framework;
  // The framework's own manager makes a plain site for the same description, which shows that the
  // browser site comes from CBrowserOccManager.
  std::unique_ptr<COleControlSite> plain(framework.CreateSite(&container, &info));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(dynamic_cast<CBrowserSite*>(plain.get()), nullptr);
}

class BrowserSiteTest : public BrowserHostTest {
 protected:
  IDocHostUIHandler* Handler() { return Query<IDocHostUIHandler>(IID_IDocHostUIHandler); }
  IOleCommandTarget* Target() { return Query<IOleCommandTarget>(IID_IOleCommandTarget); }
  template <typename T>
  T* Query(REFIID iid) {
    // Releases at once the reference QueryInterface added and returns a borrowed pointer; this
    // relies on site, a fixture member, outliving the pointer.
    void* object = nullptr;
    EXPECT_EQ(static_cast<IOleClientSite*>(&site)->QueryInterface(iid, &object), S_OK);
    static_cast<IUnknown*>(object)->Release();
    return static_cast<T*>(object);
  }

  CBrowserSite site{&container};
};

// Every interface of the site must answer IUnknown with the same pointer, the COM identity rule.
TEST_F(BrowserSiteTest, ItsInterfacesShareOneIdentity) {
  IUnknown* identity = nullptr;
  ASSERT_EQ(static_cast<IOleClientSite*>(&site)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)),
            S_OK);
  identity->Release();
  for (IUnknown* part : {static_cast<IUnknown*>(Handler()), static_cast<IUnknown*>(Target()),
                         static_cast<IUnknown*>(Query<IOleInPlaceSite>(IID_IOleInPlaceSite))}) {
    IUnknown* back = nullptr;
    ASSERT_EQ(part->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
    EXPECT_EQ(back, identity);
    back->Release();
  }
  // Preset to a non-null value so the test sees that a failed QueryInterface clears the out
  // pointer.
  void* none = &site;
  EXPECT_EQ(Handler()->QueryInterface(IID_IStream, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
}

TEST_F(BrowserSiteTest, DocHostUIHandlerAnswers) {
  IDocHostUIHandler* handler = Handler();
  POINT point{1, 2};
  // S_OK tells the browser that the host dealt with the menu, so none appears.
  EXPECT_EQ(handler->ShowContextMenu(0, &point, nullptr, nullptr), S_OK) << "no context menu";
  DOCHOSTUIINFO hostInfo{};
  hostInfo.cbSize = sizeof hostInfo;
  // The flags are preset to 0xFFFF and double-click to 3, so the checks below show that
  // GetHostInfo replaces them (with 0x4004 and 0) rather than adding to them.
  hostInfo.dwFlags = 0xFFFF;
  hostInfo.dwDoubleClick = 3;
  EXPECT_EQ(handler->GetHostInfo(&hostInfo), S_OK);
  EXPECT_EQ(hostInfo.dwFlags, 0x4004u);
  EXPECT_EQ(hostInfo.dwDoubleClick, 0u);
  // Preset to a non-null pointer to show that the handler writes null: no external object is
  // offered.
  IDispatch* external = reinterpret_cast<IDispatch*>(&site);
  EXPECT_EQ(handler->GetExternal(&external), S_OK);
  EXPECT_EQ(external, nullptr);
  // Likewise no replacement drop target is offered.
  IDropTarget* replacement = reinterpret_cast<IDropTarget*>(&site);
  EXPECT_EQ(handler->GetDropTarget(nullptr, &replacement), S_OK);
  EXPECT_EQ(replacement, nullptr);
  EXPECT_EQ(handler->ShowUI(0, nullptr, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(handler->HideUI(), S_OK);
  EXPECT_EQ(handler->UpdateUI(), S_OK);
  EXPECT_EQ(handler->EnableModeless(TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->OnDocWindowActivate(TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->OnFrameWindowActivate(TRUE), E_NOTIMPL);
  EXPECT_EQ(handler->ResizeBorder(nullptr, nullptr, TRUE), E_NOTIMPL);
  MSG msg{};
  // S_FALSE means the key was not translated, so it goes on to the browser.
  EXPECT_EQ(handler->TranslateAccelerator(&msg, nullptr, 0), S_FALSE) << "the browser handles its keys";
  LPOLESTR key = nullptr;
  EXPECT_EQ(handler->GetOptionKeyPath(&key, 0), E_NOTIMPL);
  LPWSTR translated = nullptr;
  wchar_t url[] = L"http://tavrix.example/";
  EXPECT_EQ(handler->TranslateUrl(0, url, &translated), E_NOTIMPL);
  IDataObject* filtered = nullptr;
  EXPECT_EQ(handler->FilterDataObject(nullptr, &filtered), E_NOTIMPL);
}

TEST_F(BrowserSiteTest, ScriptErrorsKeepThePageRunningWithoutADialog) {
  VARIANT out;
  VariantInit(&out);
  // VT_BOOL true in the reply tells the browser to keep running scripts without showing the error
  // dialog.
  EXPECT_EQ(Target()->Exec(&CGID_DocHostCommandGroup, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &out), S_OK);
  EXPECT_EQ(out.vt, VT_BOOL);
  EXPECT_EQ(out.boolVal, VARIANT_TRUE);
}

TEST_F(BrowserSiteTest, ActiveXMessagesAreKeptQuietOthersAreShown) {
  struct Case {
    const wchar_t* text;
    FakeHtmlBreak breakAt;
    HRESULT result;
    VARTYPE outType;
    VARIANT_BOOL quiet;
  };
  // Only the first text is kept quiet, while "Allow ActiveX?" and "ActiveX content" are shown like
  // any other message. The last four break the fake page at one step, so the text cannot be read,
  // and out is left as the VT_I4 it was given.
  const Case cases[] = {
      {L"This page wants to run an ActiveX control.", kFakeHtmlWhole, S_OK, VT_BOOL, VARIANT_TRUE},
      {L"Allow ActiveX?", kFakeHtmlWhole, OLECMDERR_E_NOTSUPPORTED, VT_BOOL, VARIANT_FALSE},
      {L"ActiveX content", kFakeHtmlWhole, OLECMDERR_E_NOTSUPPORTED, VT_BOOL, VARIANT_FALSE},
      {L"The page says hello", kFakeHtmlWhole, OLECMDERR_E_NOTSUPPORTED, VT_BOOL, VARIANT_FALSE},
      {L"an ActiveX control", kFakeHtmlNoDocument, OLECMDERR_E_NOTSUPPORTED, VT_I4, 0},
      {L"an ActiveX control", kFakeHtmlNoWindow, OLECMDERR_E_NOTSUPPORTED, VT_I4, 0},
      {L"an ActiveX control", kFakeHtmlNoEvent, OLECMDERR_E_NOTSUPPORTED, VT_I4, 0},
      {L"an ActiveX control", kFakeHtmlNoText, OLECMDERR_E_NOTSUPPORTED, VT_I4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.breakAt << " " << std::wstring(c.text).size());
    FakeHtml* html = CreateFakeHtml(c.text, c.breakAt);
    VARIANT in;
    VariantInit(&in);
    in.vt = VT_UNKNOWN;
    in.punkVal = FakeHtmlDocument(html);
    VARIANT out;
    VariantInit(&out);
    // Preset to VT_I4 123 so a reply that leaves out alone stays visible.
    out.vt = VT_I4;
    out.lVal = 123;
    EXPECT_EQ(Target()->Exec(&CGID_DocHostCommandGroup, OLECMDID_SHOWMESSAGE, 0, &in, &out), c.result);
    EXPECT_EQ(out.vt, c.outType);
    if (c.outType == VT_BOOL) {
      EXPECT_EQ(out.boolVal, c.quiet);
    }
    // The fake counts references, and every one the site took must have been released.
    EXPECT_EQ(FakeHtmlOutstanding(html), 0) << "every reference taken is given back";
    DestroyFakeHtml(html);
  }
  VARIANT out;
  VariantInit(&out);
  // Without a document argument the message cannot be inspected and is refused.
  EXPECT_EQ(Target()->Exec(&CGID_DocHostCommandGroup, OLECMDID_SHOWMESSAGE, 0, nullptr, &out),
            OLECMDERR_E_NOTSUPPORTED);
}

TEST_F(BrowserSiteTest, OtherGroupsAndCommandsAreNotSupported) {
  VARIANT out;
  VariantInit(&out);
  EXPECT_EQ(Target()->Exec(nullptr, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &out), OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(Target()->Exec(&kOtherGroup, OLECMDID_SHOWSCRIPTERROR, 0, nullptr, &out), OLECMDERR_E_NOTSUPPORTED);
  EXPECT_EQ(Target()->Exec(&CGID_DocHostCommandGroup, 99, 0, nullptr, &out), OLECMDERR_E_NOTSUPPORTED);
  // None of the refused calls writes to out.
  EXPECT_EQ(out.vt, VT_EMPTY);
  OLECMD command{OLECMDID_PRINT, 0};
  EXPECT_EQ(Target()->QueryStatus(&CGID_DocHostCommandGroup, 1, &command, nullptr), OLECMDERR_E_NOTSUPPORTED);
}

TEST_F(BrowserHostTest, EventsReachTheOwnersHandlerByControlAndDispatchId) {
  int before = 0;
  int newWindows = 0;
  int completes = 0;
  VARIANT* seenUrl = nullptr;
  // Handlers are keyed by control identifier and dispatch identifier; this one records the URL
  // pointer and sets Cancel.
  host.OnEvent(kBrowserId, kDispBeforeNavigate2, CWebBrowser2::OnBeforeNavigate2([&](const BeforeNavigate2Args& a) {
                 ++before;
                 seenUrl = a.URL;
                 *a.Cancel = VARIANT_TRUE;
               }));
  host.OnEvent(kBrowserId, kDispNewWindow2, CWebBrowser2::OnNewWindow2([&](const NewWindow2Args& a) {
                 ++newWindows;
                 *a.Cancel = VARIANT_TRUE;
               }));
  host.OnEvent(kBrowserId, kDispNavigateComplete2,
               CWebBrowser2::OnNavigateComplete2([&](const NavigateComplete2Args&) { ++completes; }));

  VARIANT url;
  VariantInit(&url);
  VARIANT empty[4];
  VARIANT_BOOL cancel = VARIANT_FALSE;
  VARIANT args[7];
  for (VARIANT& arg : args) VariantInit(&arg);
  // DISPPARAMS lists arguments in reverse, so args[6] is the first BeforeNavigate2 argument (the
  // browser), args[5] the URL, args[4] to args[1] the flags, target frame, post data and headers,
  // and args[0] the Cancel flag.
  args[6].vt = VT_DISPATCH;  // arguments arrive last first
  args[5].vt = VT_VARIANT | VT_BYREF;
  args[5].pvarVal = &url;
  for (int i = 0; i < 4; ++i) {
    VariantInit(&empty[i]);
    args[4 - i].vt = VT_VARIANT | VT_BYREF;
    args[4 - i].pvarVal = &empty[i];
  }
  args[0].vt = VT_BOOL | VT_BYREF;
  args[0].pboolVal = &cancel;
  DISPPARAMS params{args, nullptr, 7, 0};
  // True means a handler was registered for this control and event.
  EXPECT_TRUE(host.DispatchEvent(kBrowserId, kDispBeforeNavigate2, &params));
  EXPECT_EQ(before, 1);
  EXPECT_EQ(seenUrl, &url);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  // The same event for another control finds no handler.
  EXPECT_FALSE(host.DispatchEvent(kBrowserId + 1, kDispBeforeNavigate2, &params)) << "another control";
  // Starting one later drops the Cancel slot, so the count and types no longer fit; the event
  // still counts as handled, but the handler is not called.
  DISPPARAMS shorter{args + 1, nullptr, 6, 0};
  EXPECT_TRUE(host.DispatchEvent(kBrowserId, kDispBeforeNavigate2, &shorter));
  EXPECT_EQ(before, 1) << "arguments of other types are not read";

  IDispatch* window = nullptr;
  cancel = VARIANT_FALSE;
  VARIANT two[2];
  // NewWindow2 takes two arguments, the new window by reference and Cancel, again last first.
  two[1].vt = VT_DISPATCH | VT_BYREF;
  two[1].ppdispVal = &window;
  two[0].vt = VT_BOOL | VT_BYREF;
  two[0].pboolVal = &cancel;
  DISPPARAMS newWindow{two, nullptr, 2, 0};
  EXPECT_TRUE(host.DispatchEvent(kBrowserId, kDispNewWindow2, &newWindow));
  EXPECT_EQ(newWindows, 1);
  EXPECT_EQ(cancel, VARIANT_TRUE);
  // The same array is reused as NavigateComplete2's browser and URL.
  two[1].vt = VT_DISPATCH;
  two[0].vt = VT_VARIANT | VT_BYREF;
  two[0].pvarVal = &url;
  DISPPARAMS complete{two, nullptr, 2, 0};
  EXPECT_TRUE(host.DispatchEvent(kBrowserId, kDispNavigateComplete2, &complete));
  EXPECT_EQ(completes, 1);
}

TEST_F(BrowserHostTest, WebBrowserControlRunsInABrowserSiteAndReportsNavigation) {
  std::wstring navigated;
  host.OnEvent(kBrowserId, kDispBeforeNavigate2, CWebBrowser2::OnBeforeNavigate2([&](const BeforeNavigate2Args& a) {
                 if (a.URL->vt == VT_BSTR) navigated = a.URL->bstrVal;
               }));
  CWebBrowser2 browser;
  ASSERT_TRUE(browser.Create(WS_CHILD | WS_VISIBLE, RECT{4, 4, 210, 304}, &host, kBrowserId));
  char className[64] = {};
  GetClassNameA(browser.m_hWnd, className, sizeof className);
  // The control's window has the browser control's class name, so a real control was created
  // rather than a placeholder.
  EXPECT_STREQ(className, "Shell Embedding");
  EXPECT_EQ(browser.GetDlgCtrlID(), static_cast<int>(kBrowserId));
  EXPECT_EQ(GetParent(browser.m_hWnd), host.m_hWnd);
  EXPECT_NE(dynamic_cast<CBrowserSite*>(browser.GetControlSite()), nullptr);

  IDispatch* application = browser.GetApplication();
  ASSERT_NE(application, nullptr);
  application->Release();
  EXPECT_EQ(browser.SetRegisterAsBrowser(TRUE), S_OK);
  IWebBrowser2* control = nullptr;
  // The property is read back through IWebBrowser2 to confirm that the wrapper's setter reached
  // the control.
  ASSERT_EQ(
      browser.GetControlSite()->GetDispatch()->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&control)),
      S_OK);
  VARIANT_BOOL registered = VARIANT_FALSE;
  control->get_RegisterAsBrowser(&registered);
  control->Release();
  EXPECT_EQ(registered, VARIANT_TRUE);

  EXPECT_EQ(browser.Navigate("about:blank"), S_OK);
  // The navigation event arrives through messages, so they are pumped for up to 5 seconds until it
  // appears.
  EXPECT_TRUE(PumpUntil([&] { return !navigated.empty(); }, 5000));
  EXPECT_EQ(navigated, L"about:blank");

  host.DestroyWindow();
  // Destroying the parent destroys the control's window and detaches its site, leaving both null.
  EXPECT_EQ(browser.m_hWnd, nullptr) << "closing the window closes the control";
  EXPECT_EQ(browser.GetControlSite(), nullptr);
}

}  // namespace
