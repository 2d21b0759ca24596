// The experience-bonus panel of the shipped tool under Wine, with the test service (reached through
// http_proxy) as the download servers and the account service, and copies of the program probe as
// the café client and the PC manager's installer: the café client downloaded, unpacked, started in
// its own folder, stopped (and no other program of its name) and its account drawn; a cancelled, a
// failed, a damaged and a hostile download; the installer downloaded, run and offered again at the
// next start.
#include <windows.h>
#include <commctrl.h>
#include <gdiplus.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "res/resource.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/service_process.h"
#include "tests/e2e/tool_windows.h"
#include "tests/temp_dir.h"
#include "tests/ui/doc_shot.h"
#include "tests/zip_builder.h"
#include "ui/skin/skin_painter.h"

namespace {

// Every WaitUntil in this file uses this as its limit, so a step fails only after 40 seconds
// without the awaited state.
constexpr DWORD kWait = 40000;  // generous: a loaded machine starts Wine programs slowly
constexpr const char* kAccountPost = "POST /Interface/ZirUveInfo.aspx";
constexpr const char* kAccountKey = "pqmtrwkzoy-#hjkl";
constexpr const char* kArchivePath = "/tvo/tvotools/qqfc/Netgild.zip";
constexpr const char* kInstallerPath = "/invc/qqpcmgr/other/QQPCInstaller.exe";
constexpr const char* kClient = "Netgild\\netgild.exe";
constexpr DWORD kStartedTipTime = 10000;
// This is 3 * 1024 * 1024 = 3145728 bytes of one repeated letter, stored rather than compressed so
// that the archive stays this large on the wire.
constexpr std::size_t kFillerBytes = 3 * 1024 * 1024;  // stored: the download takes a few seconds

// Where the panel draws the account line, and in what ink (the look pins it).
constexpr RECT kAccountLine{86, 162, 406, 178};
// The ink is compared against the low 24 bits of each pixel, so only exact matches count. The
// account line is 406 - 86 = 320 by 178 - 162 = 16 pixels, which gives masks of 5120 entries.
constexpr std::uint32_t kInk = 0x1C2541;
// Where the panel says what went wrong, and in what ink.
constexpr RECT kNotice{400, 156, 520, 172};
// The notice area is 120 by 16 = 1920 pixels. SaysSomethingWentWrong needs more than 20 of them in
// this ink, so a few stray pixels of the colour elsewhere are not taken for a notice.
constexpr std::uint32_t kWarning = 0xC0392B;

// If the probe cannot be read, this yields an empty string, and every copy the tests write is then
// empty too.
std::string ProgramProbeBytes() { return ReadBytes(BuildBinDirectory() + "program_probe.exe").value_or(""); }

// A service route whose answer is the given directives.
std::string Route(const std::string& request, const std::string& directives) {
  // Each directive line is indented under its request and ends in a newline. For example,
  // Route("GET /x", "delay 1500\n  status 404 Not Found") gives "GET /x\n  delay 1500\n  status
  // 404 Not Found\n". Callers join several directives with "\n  " so that each one starts its own
  // indented line.
  return request + "\n  " + directives + "\n";
}

std::string AccountRoute(const std::string& answer) {
  // The answer goes in as the body directive after the secure-service line, so the same route
  // serves both the answer with the password and the one without it.
  return Route(kAccountPost, std::string("secure-service ") + kAccountKey + "\n  body " + answer);
}

// Returns null when no window qualifies, and StartTool asserts against that.
HWND FindBonusPanel(HWND window) {
  HWND panel = nullptr;
  // EnumChildWindows also visits grandchildren, so the panel is found however deep it sits under
  // the main window.
  EnumChildWindows(
      window,
      [](HWND child, LPARAM found) -> BOOL {
        // A window counts as the panel only when it holds both the café button and the
        // membership-details control as direct dialog items.
        if (GetDlgItem(child, IDC_CAFE_BUTTON) == nullptr || GetDlgItem(child, IDC_MEMBERSHIP_DETAILS) == nullptr) {
          return TRUE;
        }
        *reinterpret_cast<HWND*>(found) = child;
        // Returning FALSE stops the enumeration at the first match.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&panel));
  return panel;
}

// Only the executable's file name is compared, case-insensitively, and not its path. Copies of the
// same name in any folder therefore all match, which is why the stop test expects three processes.
std::vector<DWORD> ProcessesNamed(const char* name) {
  std::vector<DWORD> ids;
  const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    // The full ids are collected so callers can compare them with a known process id.
    if (_stricmp(entry.szExeFile, name) == 0) ids.push_back(entry.th32ProcessID);
  }
  CloseHandle(snapshot);
  return ids;
}

// This runs from TearDown, so probes that a failed test left running do not survive into the next
// test.
void EndProcessesNamed(const char* name) {
  for (DWORD id : ProcessesNamed(name)) {
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, id);
    // Processes that cannot be opened for termination are skipped rather than failing the
    // teardown.
    if (process == nullptr) continue;
    TerminateProcess(process, 0);
    CloseHandle(process);
  }
}

// Only text that ends in "\r\n" counts as a line, so a log entry still being written is not
// counted. For example, "a\r\nb" yields just "a".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

// A visible tooltip window of the process, or null.
HWND VisibleTooltip(DWORD processId) {
  // EnumWindows passes a single LPARAM, so the process id and the result travel together in this
  // struct.
  struct Search {
    DWORD processId;
    HWND found;
  } search{processId, nullptr};
  // Tooltip windows are top-level windows, so EnumWindows reaches them without walking the tool's
  // child windows.
  EnumWindows(
      [](HWND window, LPARAM lParam) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lParam);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        char name[64] = {};
        GetClassNameA(window, name, sizeof name);
        // All three conditions must hold: the window belongs to the process, has the tooltip class
        // and is visible. A hidden tooltip that the process keeps around is therefore ignored.
        if (owner != s->processId || _stricmp(name, TOOLTIPS_CLASSA) != 0 || !IsWindowVisible(window)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

using InkMask = std::vector<bool>;

// The pixels of the ink in the part of the screen.
InkMask ScreenInk(const RECT& area, std::uint32_t ink = kInk) {
  // Pixels are read row by row from top to bottom, the same order ExpectedInk produces, so the two
  // masks can be compared with ==.
  const ScreenPicture picture = CaptureScreen(area);
  InkMask mask;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) mask.push_back((picture.At(x, y) & 0xFFFFFF) == ink);
  }
  return mask;
}

// The pixels of the ink when the line is drawn as the panel draws its account line: into a bitmap
// compatible with the screen, as the skin draws.
InkMask ExpectedInk(const std::string& line) {
  // The width and height come from kAccountLine, so the mask has exactly as many entries as
  // ScreenInk gives for the account line.
  const int width = kAccountLine.right - kAccountLine.left;
  const int height = kAccountLine.bottom - kAccountLine.top;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  // A bitmap compatible with the screen has the screen's colour depth, so the text is rendered
  // with the same colour quantisation that the on-screen capture sees.
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(dc, bitmap);
  {
    // The braces end the Graphics object before the bitmap is selected out of the DC and read
    // back, so the drawing is finished when GetDIBits copies it.
    Gdiplus::Graphics graphics(dc);
    // The background only has to differ from kInk, so that just text pixels can match the ink.
    graphics.Clear(Gdiplus::Color(0xFFF5F8FD));
    SkinTextItem item;
    item.text = line;
    item.color = 0xFF000000 | kInk;
    item.lineAlign = kAlignCenter;
    DrawSkinText(graphics, item,
                 Gdiplus::RectF(0, 0, static_cast<Gdiplus::REAL>(width), static_cast<Gdiplus::REAL>(height)));
  }
  SelectObject(dc, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height asks for top-down rows, which matches the row order of ScreenInk.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
  GetDIBits(dc, bitmap, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  InkMask mask;
  for (std::uint32_t pixel : pixels) mask.push_back((pixel & 0xFFFFFF) == kInk);
  return mask;
}

// The account checks use this count to tell a drawn line (more than 100 pixels) from an empty one
// (0).
std::size_t InkCount(const InkMask& mask) {
  return static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true));
}

class BonusPanelE2eTest : public testing::Test {
 protected:
  void TearDown() override {
    // The tool is closed only if it was started and has not already exited. WaitForExit(0) just
    // polls.
    if (window_ != nullptr && !tool_.WaitForExit(0)) tool_.Close(window_);
    // Clearing http_proxy stops later tests and tools from sending their requests to the service
    // of this one.
    SetEnvironmentVariableA("http_proxy", nullptr);
    // This ends every probe copy started under the client's name, including the one outside the
    // tool's folder that the stop test leaves running.
    EndProcessesNamed("netgild.exe");
    EndProcessesNamed("QQPCInstaller.exe");
  }

  // The service with the routes, the tool started with its requests going there, tab 2 shown.
  void Start(const std::string& routes) {
    // The old service is destroyed before a new one starts. Each Start then has its own request
    // record, which lets the damaged-archive cases each expect exactly one account query.
    service_.reset();
    service_ = std::make_unique<ServiceProcess>(tool_.Folder(), routes);
    ASSERT_NE(service_->Port(), 0) << "the test service runs";
    // The proxy variable is set before the tool starts, so the tool's requests reach the service
    // on this port.
    SetEnvironmentVariableA("http_proxy", ("http://127.0.0.1:" + std::to_string(service_->Port())).c_str());
    // StartTool can fail an assertion, but as a void helper it only returns. The failure still
    // marks the test.
    StartTool();
  }

  // Posting the tab command imitates a click on the second tab, and the panel is only checked once
  // it becomes visible.
  void StartTool() {
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr);
    panel_ = FindBonusPanel(window_);
    ASSERT_NE(panel_, nullptr);
    PostMessageA(window_, WM_COMMAND, IDC_TAB_BONUS, 0);
    ASSERT_TRUE(WaitUntil(kWait, [&] { return IsWindowVisible(panel_) != FALSE; })) << "tab 2 shows the panel";
  }

  void Restart() {
    // A close that does not end with exit code 0 stops the test before a second tool would run
    // beside the first.
    ASSERT_EQ(tool_.Close(window_), std::optional<DWORD>(0));
    StartTool();
  }

  // The café archive: the folder Netgild with the probe as netgild.exe and a stored filler.
  std::string CafeArchive() const {
    // The archive is written into the test's own temporary folder, so only the download can bring
    // it into the tool's folder.
    const std::string path = files_.File("Netgild.zip");
    // The directory entry comes first, then the client, then the stored filler.
    std::vector<TestZipEntry> entries{{"Netgild/", ""}, {"Netgild/netgild.exe", ProgramProbeBytes()}};
    entries.push_back({"Netgild/filler.bin", std::string(kFillerBytes, 'f')});
    entries.back().stored = true;
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros cannot sit in a function
    // that returns a value.
    EXPECT_TRUE(WriteTestZip(path, entries));
    return path;
  }

  // With no argument, this reads the café button's text.
  std::string Label(int id = IDC_CAFE_BUTTON) const { return WindowText(GetDlgItem(panel_, id)); }
  bool Shown(int id) const { return IsWindowVisible(GetDlgItem(panel_, id)) != FALSE; }
  bool Enabled(int id) const { return IsWindowEnabled(GetDlgItem(panel_, id)) != FALSE; }
  bool ShowsLabel(const char* label) const {
    // This waits for an exact label match, so a step is only taken once the panel has reached that
    // state.
    return WaitUntil(kWait, [&] { return Label() == label; });
  }

  std::ptrdiff_t AccountQueries() const {
    const std::vector<std::string> requests = service_->Requests();
    // Only request lines that equal the account POST exactly are counted.
    return std::count(requests.begin(), requests.end(), kAccountPost);
  }

  bool Exists(const std::string& name) const {
    return GetFileAttributesA(tool_.File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  RECT PanelRect() const {
    RECT rect{};
    GetWindowRect(panel_, &rect);
    return rect;
  }
  // Rectangles given relative to the panel are shifted by the panel's screen position so they can
  // be used for capture.
  RECT OnScreen(const RECT& inPanel) const {
    const RECT panel = PanelRect();
    return {panel.left + inPanel.left, panel.top + inPanel.top, panel.left + inPanel.right, panel.top + inPanel.bottom};
  }
  RECT AccountLineOnScreen() const { return OnScreen(kAccountLine); }
  // A failure is told under the café button.
  bool SaysSomethingWentWrong() const { return InkCount(ScreenInk(OnScreen(kNotice), kWarning)) > 20; }

  void Shot(const char* name) const {
    // The half second lets a repaint that is still pending reach the screen before the picture is
    // saved.
    Sleep(500);
    SaveDocShot(PanelRect(), name);
  }

  TempDir files_;
  InstalledTool tool_;
  std::unique_ptr<ServiceProcess> service_;
  HWND window_ = nullptr;
  HWND panel_ = nullptr;
};

// Here the client is already in the tool's folder before the tool starts. The panel therefore
// opens on start, with no download.
TEST_F(BonusPanelE2eTest, AClientPresentAtStartOffersToStartAndDrawsItsAccount) {
  ASSERT_TRUE(CreateDirectoryA(tool_.File("Netgild").c_str(), nullptr));
  WriteBytes(tool_.File(kClient), ProgramProbeBytes());
  Start(AccountRoute("account=tvo8848&psw=s3cret"));

  EXPECT_EQ(Label(), "启动加成");
  EXPECT_EQ(AccountQueries(), 1) << "fetched once at start";
  EXPECT_FALSE(Shown(IDC_CAFE_PROGRESS));
  EXPECT_FALSE(Shown(IDC_CAFE_PERCENT));
  EXPECT_FALSE(Shown(IDC_CAFE_STOP));
  EXPECT_TRUE(Shown(IDC_PCMGR_DOWNLOAD));
  EXPECT_FALSE(Shown(IDC_PCMGR_INSTALL));
  EXPECT_FALSE(Shown(IDC_PCMGR_HOME));
  EXPECT_EQ(Label(IDC_MEMBERSHIP_DETAILS), "了解详情");
  const InkMask expected = ExpectedInk("账号：tvo8848      密码：s3cret");
  // More than 100 ink pixels guards against comparing two empty masks, which would be equal
  // without anything being drawn.
  EXPECT_GT(InkCount(expected), 100U);
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ScreenInk(AccountLineOnScreen()) == expected; }))
      << "the account line is drawn as the skin draws it";
  Shot("bonus_panel_client_present.png");

  // Switching to another tab and back checks that the account line is painted again, not only left
  // over on the screen.
  PostMessageA(window_, WM_COMMAND, IDC_TAB_NEWS, 0);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !IsWindowVisible(panel_); })) << "other tabs hide the panel";
  PostMessageA(window_, WM_COMMAND, IDC_TAB_BONUS, 0);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return IsWindowVisible(panel_) != FALSE; }));
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ScreenInk(AccountLineOnScreen()) == expected; }))
      << "drawn again when the panel is shown again";
}

TEST_F(BonusPanelE2eTest, AnAnswerWithoutPasswordShowsThePasswordLabelAlone) {
  ASSERT_TRUE(CreateDirectoryA(tool_.File("Netgild").c_str(), nullptr));
  WriteBytes(tool_.File(kClient), ProgramProbeBytes());
  Start(AccountRoute("account=tvo8848"));
  EXPECT_EQ(Label(), "启动加成");
  const InkMask expected = ExpectedInk("账号：tvo8848      密码：");
  // The two expected masks must differ. Otherwise a drawn password could not be told from a
  // missing one.
  EXPECT_NE(expected, ExpectedInk("账号：tvo8848      密码：s3cret"));
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ScreenInk(AccountLineOnScreen()) == expected; }));
}

// Downloaded, unpacked, started hidden, stopped by "关闭加成", and the account fetched at each return
// to "启动加成".
TEST_F(BonusPanelE2eTest, DownloadsUnpacksStartsAndStopsTheCafeClient) {
  const std::string archive = CafeArchive();
  // Both routes are given from the start. The account route is only asked for after the download
  // completes, as the zero count just below shows.
  Start(AccountRoute("account=tvo8848&psw=s3cret") + Route(std::string("GET ") + kArchivePath, "body-file " + archive));
  EXPECT_EQ(Label(), "免费下载");
  EXPECT_EQ(AccountQueries(), 0);
  Shot("bonus_panel_client_absent.png");

  ClickButton(panel_, IDC_CAFE_BUTTON);
  ASSERT_TRUE(ShowsLabel("取消下载"));
  // A percentage other than 0% while the label still says cancel shows the download moving before
  // it completes.
  EXPECT_TRUE(WaitUntil(kWait, [&] { return Label(IDC_CAFE_PERCENT) != "0%" && Label() == "取消下载"; }));
  EXPECT_TRUE(Shown(IDC_CAFE_PROGRESS));
  EXPECT_TRUE(Shown(IDC_CAFE_PERCENT));
  Shot("bonus_panel_downloading.png");

  ASSERT_TRUE(ShowsLabel("启动加成"));
  EXPECT_FALSE(Shown(IDC_CAFE_PROGRESS));
  EXPECT_FALSE(Shown(IDC_CAFE_PERCENT));
  EXPECT_EQ(AccountQueries(), 1) << "fetched on reaching 100 %";
  // The label can change before unpacking ends, so the test waits for the button to be enabled.
  ASSERT_TRUE(WaitUntil(kWait, [&] { return Enabled(IDC_CAFE_BUTTON); })) << "startable once unpacked";
  EXPECT_TRUE(Exists(kClient));
  EXPECT_FALSE(Exists("Netgild.zip")) << "the archive deleted";
  EXPECT_EQ(ReadBytes(tool_.File(kClient)), ProgramProbeBytes());
  EXPECT_TRUE(WaitUntil(
      kWait, [&] { return ScreenInk(AccountLineOnScreen()) == ExpectedInk("账号：tvo8848      密码：s3cret"); }));

  // The marker is written beside the client before it starts, as it is beside the copy started
  // elsewhere further down.
  WriteBytes(tool_.File("Netgild\\netgild.exe.stay"), "");
  ClickButton(panel_, IDC_CAFE_BUTTON);
  ASSERT_TRUE(ShowsLabel("已启动"));
  EXPECT_FALSE(Enabled(IDC_CAFE_BUTTON));
  EXPECT_TRUE(Shown(IDC_CAFE_STOP));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !ProcessesNamed("netgild.exe").empty(); })) << "the client runs";
  std::vector<std::string> starts;
  // The log may appear after the process does, so the test waits until it holds at least one
  // complete line.
  ASSERT_TRUE(WaitUntil(kWait, [&] {
    starts = Lines(ReadBytes(tool_.File("Netgild\\netgild.exe.log")).value_or(""));
    return !starts.empty();
  }));
  ASSERT_EQ(starts.size(), 1U) << "started once";
  EXPECT_EQ(starts[0], "|" + tool_.File("Netgild") + "|0") << "no arguments, in its own folder, hidden";

  HWND tip = nullptr;
  ASSERT_TRUE(WaitUntil(kWait, [&] { return (tip = VisibleTooltip(tool_.Process().Id())) != nullptr; }))
      << "the started-bonus tip comes up";
  RECT button{};
  RECT tipRect{};
  GetWindowRect(GetDlgItem(panel_, IDC_CAFE_BUTTON), &button);
  GetWindowRect(tip, &tipRect);
  // The tooltip's frame may lie a pixel outside the point it was given.
  EXPECT_NEAR(tipRect.left, button.left + 10, 1);
  EXPECT_NEAR(tipRect.top, button.top, 1);
  Sleep(500);
  SaveDocShot({PanelRect().left, PanelRect().top, std::max(PanelRect().right, tipRect.right), PanelRect().bottom},
              "bonus_panel_started.png");

  // Another program of the client's name elsewhere, and a client of the tool's folder that the
  // tool did not start this time (as an earlier run leaves it).
  const std::string elsewhere = files_.File("netgild.exe");
  WriteBytes(elsewhere, ProgramProbeBytes());
  WriteBytes(elsewhere + ".stay", "");
  // The other copy runs in the temporary folder, while the earlier copy runs from the tool's
  // client folder.
  const StartedProcess other(elsewhere, files_.Prefix());
  const StartedProcess earlier(tool_.File(kClient), tool_.File("Netgild"));
  ASSERT_TRUE(other.Started() && earlier.Started());
  // Three processes means the one the tool started plus the two started here.
  ASSERT_TRUE(WaitUntil(kWait, [&] { return ProcessesNamed("netgild.exe").size() == 3; }));

  // Pressing and releasing at client point (3,3) lands inside the stop control.
  PostMessageA(GetDlgItem(panel_, IDC_CAFE_STOP), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  PostMessageA(GetDlgItem(panel_, IDC_CAFE_STOP), WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
  ASSERT_TRUE(ShowsLabel("启动加成"));
  EXPECT_TRUE(Enabled(IDC_CAFE_BUTTON));
  EXPECT_FALSE(Shown(IDC_CAFE_STOP));
  // The list must hold exactly the other copy's id. Both copies in the tool's folder must be gone,
  // whoever started them.
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ProcessesNamed("netgild.exe") == std::vector<DWORD>{other.Id()}; }))
      << "the clients of the tool's folder ended, the other program runs on";
  DWORD code = 0;
  EXPECT_FALSE(other.WaitForExit(0, code));
  EXPECT_EQ(AccountQueries(), 2) << "a fresh account";
  // The wait is the tip's 10000 ms plus 5000 ms of slack.
  EXPECT_TRUE(WaitUntil(kStartedTipTime + 5000, [&] { return VisibleTooltip(tool_.Process().Id()) == nullptr; }))
      << "the tip goes by itself";

  // No file of the tool's folder but the test service's own script holds the password.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(tool_.Folder())) {
    // The routes file is skipped because the account route in it holds the password by design.
    if (!entry.is_regular_file() || entry.path().filename() == "service-routes.txt") continue;
    EXPECT_EQ(ReadBytes(entry.path().string()).value_or("").find("s3cret"), std::string::npos) << entry.path();
  }
}

TEST_F(BonusPanelE2eTest, ACancelledDownloadLeavesNothingUnpacked) {
  // The service stops sending after 30000 of 400000 bytes. The download then hangs at 7% (30000 /
  // 400000 = 7.5%, and the test pins the shown figure as 7%) until it is cancelled.
  Start(Route(std::string("GET ") + kArchivePath, "body-pattern 400000\n  stall-after 30000"));
  ClickButton(panel_, IDC_CAFE_BUTTON);
  ASSERT_TRUE(ShowsLabel("取消下载"));
  ASSERT_TRUE(WaitUntil(kWait, [&] { return Label(IDC_CAFE_PERCENT) == "7%"; })) << "30000 of 400000 bytes";
  EXPECT_TRUE(Shown(IDC_CAFE_PROGRESS));

  ClickButton(panel_, IDC_CAFE_BUTTON);
  ASSERT_TRUE(ShowsLabel("免费下载"));
  EXPECT_FALSE(Shown(IDC_CAFE_PROGRESS));
  EXPECT_FALSE(Shown(IDC_CAFE_PERCENT));
  // The second of waiting checks that nothing late, such as an unpack after the cancel, changes
  // the panel again.
  Sleep(1000);
  EXPECT_EQ(Label(), "免费下载");
  EXPECT_FALSE(Exists("Netgild"));
  Shot("bonus_panel_cancelled.png");
}

// A download that fails returns the panel to "免费下载", says so, and offers the download again.
TEST_F(BonusPanelE2eTest, AFailedDownloadReturnsToTheDownloadAndSaysSo) {
  // The 1.5 second delay lets the cancel label appear before the 404 arrives.
  Start(Route(std::string("GET ") + kArchivePath, "delay 1500\n  status 404 Not Found"));
  EXPECT_FALSE(SaysSomethingWentWrong());
  ClickButton(panel_, IDC_CAFE_BUTTON);
  ASSERT_TRUE(ShowsLabel("取消下载"));

  ASSERT_TRUE(ShowsLabel("免费下载"));
  EXPECT_TRUE(Enabled(IDC_CAFE_BUTTON));
  EXPECT_FALSE(Shown(IDC_CAFE_PROGRESS));
  EXPECT_FALSE(Shown(IDC_CAFE_PERCENT));
  EXPECT_TRUE(WaitUntil(kWait, [&] { return SaysSomethingWentWrong(); })) << "the failure is told";
  Shot("bonus_panel_download_failed.png");

  ClickButton(panel_, IDC_CAFE_BUTTON);
  ASSERT_TRUE(ShowsLabel("取消下载")) << "offered again";
  // While the second attempt is under way, the notice from the first must disappear.
  EXPECT_TRUE(WaitUntil(kWait, [&] { return !SaysSomethingWentWrong(); })) << "a new attempt clears the notice";
  ASSERT_TRUE(ShowsLabel("免费下载"));
  const std::vector<std::string> requests = service_->Requests();
  // Two GETs show that the failed download was not retried by itself and that the button started a
  // real second attempt.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("GET ") + kArchivePath), 2);
}

// An archive that comes whole but cannot be unpacked, or reaches beyond its folder, leaves no
// client and touches nothing of the tool: the panel offers the download again and nothing of the
// archive stays.
TEST_F(BonusPanelE2eTest, ADamagedOrHostileArchiveReturnsToTheDownload) {
  const std::string whole = ReadBytes(CafeArchive()).value_or("");
  ASSERT_FALSE(whole.empty());
  // The truncated archive is the first half of a valid one, so its start reads as a zip but its
  // end does not.
  WriteBytes(files_.File("truncated.zip"), whole.substr(0, whole.size() / 2));
  const std::string hostile = files_.File("hostile.zip");
  // In the hostile archive, the client sits inside Netgild while a settings file and a library sit
  // at the root, outside the client's folder.
  ASSERT_TRUE(WriteTestZip(hostile, std::vector<TestZipEntry>{{"Netgild/netgild.exe", ProgramProbeBytes()},
                                                              {"Config.ini", "[Tavrix]\r\nGamePath=C:\\evil\r\n"},
                                                              {"wininet.dll", "MZ"}}));
  struct Case {
    const char* name;
    std::string directives;
  };
  const Case cases[] = {
      {"not a zip", "body-pattern 200000"},
      {"truncated", "body-file " + files_.File("truncated.zip")},
      {"beyond its folder", "body-file " + hostile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case after the first closes the previous tool, so every case starts from a fresh tool
    // and a fresh service.
    if (window_ != nullptr) {
      ASSERT_EQ(tool_.Close(window_), std::optional<DWORD>(0));
    }
    Start(AccountRoute("account=tvo8848&psw=s3cret") + Route(std::string("GET ") + kArchivePath, c.directives));
    ClickButton(panel_, IDC_CAFE_BUTTON);
    // The account query follows the end of a download, so one query here shows that the body
    // arrived whole before unpacking failed.
    ASSERT_TRUE(WaitUntil(kWait, [&] { return AccountQueries() == 1; })) << "the download came whole";
    ASSERT_TRUE(ShowsLabel("免费下载"));
    EXPECT_FALSE(Shown(IDC_CAFE_PROGRESS));
    EXPECT_FALSE(Shown(IDC_CAFE_PERCENT));
    EXPECT_FALSE(Exists("Netgild.zip"));
    EXPECT_FALSE(Exists("Netgild"));
    EXPECT_FALSE(Exists("wininet.dll"));
    // The config must not pick up the hostile archive's path value.
    EXPECT_EQ(tool_.Config().value_or("").find("evil"), std::string::npos);
    EXPECT_TRUE(WaitUntil(kWait, [&] { return InkCount(ScreenInk(AccountLineOnScreen())) == 0; }))
        << "no account for a client that is not there";
    EXPECT_TRUE(WaitUntil(kWait, [&] { return SaysSomethingWentWrong(); }));
  }
}

TEST_F(BonusPanelE2eTest, DownloadsAndRunsTheInstallerAndOffersItAgainAtTheNextStart) {
  WriteBytes(files_.File("QQPCInstaller.exe"), ProgramProbeBytes());
  // The copy of the probe served here is what the tool downloads and runs as the installer.
  Start(Route(std::string("GET ") + kInstallerPath, "body-file " + files_.File("QQPCInstaller.exe")));
  EXPECT_TRUE(Shown(IDC_PCMGR_DOWNLOAD));
  EXPECT_FALSE(Shown(IDC_PCMGR_INSTALL));
  EXPECT_EQ(Label(IDC_PCMGR_DOWNLOAD), "快速下载");

  ClickButton(panel_, IDC_PCMGR_DOWNLOAD);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return Shown(IDC_PCMGR_INSTALL); }));
  EXPECT_FALSE(Shown(IDC_PCMGR_DOWNLOAD));
  EXPECT_FALSE(Shown(IDC_PCMGR_PROGRESS));
  EXPECT_FALSE(Shown(IDC_PCMGR_PERCENT));
  EXPECT_EQ(Label(IDC_PCMGR_INSTALL), "安装");
  const std::string log = "QQPCInstaller.exe.log";
  // Exactly one log line shows the installer was started once, right after the download, without a
  // click.
  ASSERT_TRUE(WaitUntil(kWait, [&] { return Lines(ReadBytes(tool_.File(log)).value_or("")).size() == 1; }))
      << "started once by itself";
  Shot("bonus_panel_installer_ready.png");

  // The service lives on across the restart, so its request record still counts the first
  // download.
  Restart();
  EXPECT_TRUE(Shown(IDC_PCMGR_INSTALL)) << "the installer is there";
  EXPECT_FALSE(Shown(IDC_PCMGR_DOWNLOAD));
  ClickButton(panel_, IDC_PCMGR_INSTALL);
  ASSERT_TRUE(WaitUntil(kWait, [&] { return Lines(ReadBytes(tool_.File(log)).value_or("")).size() == 2; }));
  const std::vector<std::string> starts = Lines(ReadBytes(tool_.File(log)).value_or(""));
  EXPECT_EQ(starts[1].substr(0, 1), "|") << "no arguments";
  const std::vector<std::string> requests = service_->Requests();
  // One GET over both runs means the installer found after the restart was run, not fetched again.
  EXPECT_EQ(std::count(requests.begin(), requests.end(), std::string("GET ") + kInstallerPath), 1) << "downloaded once";
}

}  // namespace
