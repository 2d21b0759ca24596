// The login panel of the shipped tool under Wine: without Login.dll it offers "立即登录" and does
// nothing; with our Login.dll and the test service as the login service (reached through
// http_proxy) a login shows "[tvo]" and the name, the link logs out, and closing while logged in
// logs out first and ends the tool before its 5000 ms wait would. The windows stay responsive while
// the service holds its answer.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/window_messages.h"
#include "companions/login/login_resource.h"
#include "res/resource.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/service_process.h"
#include "tests/e2e/tool_windows.h"
#include "tests/ui/doc_shot.h"

namespace {

constexpr DWORD kWait = 40000;  // generous: a loaded machine starts Wine programs slowly
constexpr DWORD kNothingHappens = 3000;
// Hiding a window under Wine without a window manager takes about 2 s; the 5000 ms wait for the
// logout starts only after it and the tray icon's removal.
constexpr DWORD kHideWait = 4500;
constexpr WPARAM kLoginLink = 7;

constexpr const char* kPassword = "s3cret&pw";
constexpr const char* kLoginPost = "POST /Interface/SpeedLogin.aspx";
constexpr const char* kScript =
    "POST /Interface/SpeedLogin.aspx\n  login-service racer s3cret&pw 10001 SpeedRacerNumber1\n";
// The same service, holding each answer for a while.
constexpr DWORD kHeldAnswer = 8000;
const std::string kSlowScript = "POST /Interface/SpeedLogin.aspx\n  delay " + std::to_string(kHeldAnswer) +
                                "\n  login-service racer s3cret&pw 10001 SpeedRacerNumber1\n";
constexpr UINT kResponsive = 2000;  // the longest a thread that pumps its messages takes to answer one

// The login panel: the main window's child dialog that holds the "立即登录" button.
HWND FindLoginPanel(HWND window) {
  HWND panel = nullptr;
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) -> BOOL {
        if (GetParent(child) == nullptr || GetDlgItem(child, IDC_LOGIN_BUTTON) == nullptr) return TRUE;
        *reinterpret_cast<HWND*>(found) = child;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&panel));
  return panel;
}

bool Shown(HWND panel, int id) { return IsWindowVisible(GetDlgItem(panel, id)) != FALSE; }

bool ShowsLoggedOut(HWND panel) {
  return Shown(panel, IDC_LOGIN_BUTTON) && !Shown(panel, IDC_LOGIN_PICTURE) && !Shown(panel, IDC_LOGIN_USER_TEXT) &&
         !Shown(panel, IDC_LOGIN_LOGOUT);
}

bool ShowsLoggedIn(HWND panel) {
  return !Shown(panel, IDC_LOGIN_BUTTON) && Shown(panel, IDC_LOGIN_PICTURE) && Shown(panel, IDC_LOGIN_USER_TEXT) &&
         Shown(panel, IDC_LOGIN_LOGOUT);
}

// A click on a static control as the mouse gives it.
void ClickStatic(HWND control) {
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The window's thread handles a message in time (a thread waiting on the network does not).
bool Answers(HWND window) {
  DWORD_PTR result = 0;
  return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kResponsive, &result) != 0;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class LoginE2eTest : public testing::Test {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("http_proxy", nullptr);
    SetEnvironmentVariableA("LOGIN_PROBE_SILENT_LOGOUT", nullptr);
    if (window_ != nullptr && !tool_.WaitForExit(0)) tool_.Close(window_);
  }

  // The tool started with that library of the build as its Login.dll, or none, its form posts going
  // to the service; tab 6 shown.
  void Start(const char* library, const char* script = kScript) {
    if (library != nullptr) {
      ASSERT_TRUE(CopyFileA((BuildBinDirectory() + library).c_str(), tool_.File("Login.dll").c_str(), FALSE));
    }
    service_ = std::make_unique<ServiceProcess>(tool_.Folder(), script);
    ASSERT_NE(service_->Port(), 0) << "the test service runs";
    SetEnvironmentVariableA("http_proxy", ("http://127.0.0.1:" + std::to_string(service_->Port())).c_str());
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr);
    panel_ = FindLoginPanel(window_);
    ASSERT_NE(panel_, nullptr);
    PostMessageA(window_, WM_COMMAND, IDC_TAB_GIFTS, 0);
    ASSERT_TRUE(WaitUntil(kWait, [&] { return IsWindowVisible(panel_) != FALSE; })) << "tab 6 shows the panel";
  }

  HWND LoginDialog(DWORD milliseconds) const {
    HWND dialog = nullptr;
    WaitUntil(milliseconds, [&] {
      dialog = FindProcessDialog(tool_.Process().Id(), [this](HWND d) { return d != window_; });
      return dialog != nullptr;
    });
    return dialog;
  }

  // Types the account and password into the dialog and presses "登录".
  static void LogIn(HWND dialog, const char* account, const char* password) {
    Type(dialog, account, password);
    ClickButton(dialog, IDOK);
  }
  static void Type(HWND dialog, const char* account, const char* password) {
    SendMessageA(GetDlgItem(dialog, IDC_LOGIN_DLG_ACCOUNT), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(account));
    SendMessageA(GetDlgItem(dialog, IDC_LOGIN_DLG_PASSWORD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(password));
  }

  // The posts to the login service (the tool's pages and update check go through the service too).
  std::ptrdiff_t LoginPosts() const {
    const std::vector<std::string> requests = service_->Requests();
    return std::count(requests.begin(), requests.end(), kLoginPost);
  }

  std::string UserText() const { return WindowText(GetDlgItem(panel_, IDC_LOGIN_USER_TEXT)); }

  // Logs in through the panel's button; the panel then shows the user.
  void LogInThroughTheButton() {
    ClickButton(panel_, IDC_LOGIN_BUTTON);
    const HWND dialog = LoginDialog(kWait);
    ASSERT_NE(dialog, nullptr);
    LogIn(dialog, "racer", kPassword);
    ASSERT_TRUE(WaitUntil(kWait, [&] { return !IsWindow(dialog) && ShowsLoggedIn(panel_); }));
  }

  InstalledTool tool_;
  std::unique_ptr<ServiceProcess> service_;
  HWND window_ = nullptr;
  HWND panel_ = nullptr;
};

TEST_F(LoginE2eTest, WithoutTheLibraryThePanelOffersTheLoginAndDoesNothing) {
  Start(nullptr);
  EXPECT_TRUE(ShowsLoggedOut(panel_));
  ClickButton(panel_, IDC_LOGIN_BUTTON);
  PostMessageA(window_, WM_PANEL_LINK, kLoginLink, 0);
  EXPECT_EQ(LoginDialog(kNothingHappens), nullptr) << "no login dialog";
  EXPECT_TRUE(ShowsLoggedOut(panel_));
  EXPECT_EQ(LoginPosts(), 0);
  RECT panelRect{};
  GetWindowRect(panel_, &panelRect);
  SaveDocShot(panelRect, "login_panel_logged_out.png");
  EXPECT_EQ(tool_.Close(window_), std::optional<DWORD>(0)) << "nobody logged in: it closes at once";
}

TEST_F(LoginE2eTest, LogsInShowsTheNameLogsOutAndLogsOutBeforeClosing) {
  Start("Login.dll");
  EXPECT_TRUE(ShowsLoggedOut(panel_));

  ClickButton(panel_, IDC_LOGIN_BUTTON);
  HWND dialog = LoginDialog(kWait);
  ASSERT_NE(dialog, nullptr) << "the library's login dialog";
  EXPECT_EQ(WindowText(dialog), "登录飞车Tavrix");
  RECT outer{};
  GetWindowRect(dialog, &outer);
  EXPECT_EQ(outer.right - outer.left, 300);
  EXPECT_EQ(outer.bottom - outer.top, 200);
  LogIn(dialog, "racer", "wrong");
  EXPECT_TRUE(WaitUntil(
      kWait, [&] { return WindowText(GetDlgItem(dialog, IDC_LOGIN_DLG_STATUS)) == "账号或密码错误，请重新输入"; }));
  EXPECT_TRUE(ShowsLoggedOut(panel_)) << "a refused login changes nothing";
  Sleep(500);
  SaveDocShot(outer, "login_dialog.png");

  LogIn(dialog, "racer", kPassword);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !IsWindow(dialog) && ShowsLoggedIn(panel_); }));
  EXPECT_EQ(UserText(), "[tvo]SpeedRacerNu...") << "17 characters: the first 12 and \"...\"";
  Sleep(500);
  RECT panelRect{};
  GetWindowRect(panel_, &panelRect);
  SaveDocShot(panelRect, "login_panel_logged_in.png");

  ClickStatic(GetDlgItem(panel_, IDC_LOGIN_LOGOUT));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return ShowsLoggedOut(panel_); })) << "[注销] logs out";

  PostMessageA(window_, WM_PANEL_LINK, kLoginLink, 0);
  dialog = LoginDialog(kWait);
  ASSERT_NE(dialog, nullptr) << "a page's login link opens the dialog";
  Type(dialog, "racer", kPassword);
  PostKeyDown(GetDlgItem(dialog, IDC_LOGIN_DLG_PASSWORD), VK_RETURN);  // Enter logs in too
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !IsWindow(dialog) && ShowsLoggedIn(panel_); }));

  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil(kHideWait, [&] { return !IsWindowVisible(window_); })) << "hidden at once";
  // Logged out first, then ended (the stand-in library's case pins the order of the calls; the time
  // a loaded machine takes to end the tool cannot tell the logout from the 5000 ms wait).
  EXPECT_EQ(tool_.WaitForExit(kToolExitTimeout), std::optional<DWORD>(0));

  // No file of the tool's folder but the test service's own script holds the password.
  WIN32_FIND_DATAA found{};
  const HANDLE search = FindFirstFileA(tool_.File("*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  do {
    const std::string name = found.cFileName;
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || name == "service-routes.txt") continue;
    EXPECT_EQ(FileText(tool_.File(name)).find("s3cret"), std::string::npos) << name;
  } while (FindNextFileA(search, &found));
  FindClose(search);
  EXPECT_EQ(LoginPosts(), 3) << "one enciphered post per attempt";
}

// While the service holds its answer the dialog shows that it is working and the main window's
// thread goes on handling messages (its timers, the hook's watchdog); the answer then logs in. A
// dialog closed while the exchange runs drops that login, and the tool goes on.
TEST_F(LoginE2eTest, TheWindowsStayResponsiveWhileTheServiceHoldsItsAnswer) {
  Start("Login.dll", kSlowScript.c_str());
  ClickButton(panel_, IDC_LOGIN_BUTTON);
  HWND dialog = LoginDialog(kWait);
  ASSERT_NE(dialog, nullptr);
  LogIn(dialog, "racer", kPassword);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return LoginPosts() == 1; })) << "the service holds the post";

  EXPECT_TRUE(Answers(window_)) << "the main window's thread handles messages";
  EXPECT_TRUE(Answers(dialog));
  PostKeyDown(GetDlgItem(dialog, IDC_LOGIN_DLG_PASSWORD), VK_RETURN);  // Enter starts no second login
  EXPECT_TRUE(Answers(dialog));
  ASSERT_TRUE(IsWindow(dialog)) << "the service still holds its answer";
  EXPECT_EQ(WindowText(GetDlgItem(dialog, IDC_LOGIN_DLG_STATUS)), "正在登录，请稍候…");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  ASSERT_TRUE(WaitUntil(kHeldAnswer + kWait, [&] { return !IsWindow(dialog) && ShowsLoggedIn(panel_); }));
  EXPECT_EQ(LoginPosts(), 1);

  ClickStatic(GetDlgItem(panel_, IDC_LOGIN_LOGOUT));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return ShowsLoggedOut(panel_); }));
  ClickButton(panel_, IDC_LOGIN_BUTTON);
  dialog = LoginDialog(kWait);
  ASSERT_NE(dialog, nullptr);
  LogIn(dialog, "racer", kPassword);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return LoginPosts() == 2; }));
  ClickButton(dialog, IDCANCEL);
  EXPECT_TRUE(WaitUntil(kHideWait, [&] { return !IsWindow(dialog); })) << "closed while the exchange runs";
  Sleep(kHeldAnswer + kNothingHappens);
  EXPECT_TRUE(Answers(window_));
  EXPECT_TRUE(ShowsLoggedOut(panel_)) << "the answer to a closed dialog logs nobody in";
  EXPECT_EQ(tool_.Close(window_), std::optional<DWORD>(0)) << "nobody logged in: it closes at once";
}

// The stand-in library records the calls the panel makes, in their order.
TEST_F(LoginE2eTest, ConfiguresTheLibraryInItsOrder) {
  Start("login_probe.dll");
  const std::string expected =
      "SetBitmapResource 343x212 320x26 80x20 null\n"
      "SetLoginUrl /Interface/SpeedLogin.aspx www.tavrix.example\n"
      "SetFrameTextColor D3D8D9 D3D8D9 D3D8D9\n"
      "SetLoginDlgTextColor FFFEFEFE 9F461A 10688B 10101 FFFFFF\n"
      "SetLoginEncryptKey tyubnmq#&%%!#@%!@%;\n"
      "SetLoginDlgCaptionHeight 34\n"
      "SetLoginDlgCaptionHeight 36\n"
      "SetMainWndAndMsgForEx panel 3432\n"
      "CreateLoginModule panel\n"
      "SetLoginModulePos 200 22 400 80\n";
  EXPECT_EQ(FileText(tool_.File("login-calls.txt")), expected);
  EXPECT_TRUE(ShowsLoggedOut(panel_));
}

// A library that never reports the logout: the main window closes after its wait, and the panel's
// destruction logs the user out before it removes the module.
TEST_F(LoginE2eTest, ThePanelFollowsTheReportsAndLogsOutWhenDestroyedLoggedIn) {
  SetEnvironmentVariableA("LOGIN_PROBE_SILENT_LOGOUT", "1");
  Start("login_probe.dll");
  PostMessageA(panel_, WM_LOGIN_REQUEST, 0, 0);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return ShowsLoggedIn(panel_); }));
  EXPECT_EQ(UserText(), "[tvo]ABCDEFGHIJKL...") << "16 characters: the first 12 and \"...\"";
  PostMessageA(panel_, WM_LOGIN_STATE, 2, 0);
  Sleep(500);
  EXPECT_TRUE(ShowsLoggedIn(panel_)) << "a report of 2 changes nothing";
  const std::size_t configured = FileText(tool_.File("login-calls.txt")).size();

  PostMessageA(window_, WM_CLOSE, 0, 0);
  ASSERT_TRUE(WaitUntil(kHideWait, [&] { return !IsWindowVisible(window_); })) << "hidden at once";
  EXPECT_FALSE(tool_.WaitForExit(1000).has_value()) << "the main window knows the login: it waits for the logout";
  EXPECT_EQ(tool_.WaitForExit(kWait), std::optional<DWORD>(0)) << "closed after its wait";
  EXPECT_EQ(FileText(tool_.File("login-calls.txt")).substr(configured), "UserLogout\nUserLogout\nDestroyLoginModule\n")
      << "asked by the closing window, then by the panel's destruction";
}

}  // namespace
