// The accelerator button of the shipped tool under Wine, with the test service as the partner's
// download server (reached through http_proxy) and the stand-in program as the setup program and
// the accelerator: the setup program runs silently in the tool's folder, nothing runs while the
// accelerator does, the question comes before a download, and the download dialog downloads,
// closes and starts the setup, stops at its close button, and tells a failure.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "net/download_progress.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/service_process.h"
#include "tests/e2e/tool_windows.h"
#include "tests/ui/doc_shot.h"
#include "tools/testservice/body_pattern.h"

namespace {

constexpr DWORD kWait = 40000;  // generous: a loaded machine starts Wine programs slowly
constexpr DWORD kQuiet = 3000;  // how long nothing must happen
constexpr int kAcceleratorButton = 1043;
constexpr int kCloseButton = 1012;
constexpr int kPercentLabel = 1134;
constexpr int kStatusLabel = 1135;
constexpr UINT kDownloadProgress = 0x0D64;
constexpr const char* kSetup = "xrushmrla-qqfc.exe";
constexpr const char* kDownloadRequest = "GET /download/xrushmrla-qqfc.exe";

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class AcceleratorE2eTest : public testing::Test {
 protected:
  void TearDown() override {
    SetEnvironmentVariableA("http_proxy", nullptr);
    if (window_ != nullptr && !tool_.WaitForExit(0)) tool_.Close(window_);
  }

  // The tool started with its downloads going to the service, which answers the setup program's
  // address by the route's directives.
  void StartWith(const std::string& setupRoute) {
    service_ = std::make_unique<ServiceProcess>(tool_.Folder(), std::string(kDownloadRequest) + "\n" + setupRoute);
    ASSERT_NE(service_->Port(), 0) << "the test service runs";
    SetEnvironmentVariableA("http_proxy", ("http://127.0.0.1:" + std::to_string(service_->Port())).c_str());
    window_ = tool_.Start();
    ASSERT_NE(window_, nullptr);
  }

  void InstallProbe(const std::string& name) const {
    ASSERT_TRUE(CopyFileA((BuildBinDirectory() + "program_probe.exe").c_str(), tool_.File(name).c_str(), FALSE));
  }

  void ClickAccelerator() const {
    PostMessageA(window_, WM_COMMAND, MAKEWPARAM(kAcceleratorButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window_, kAcceleratorButton)));
  }

  // A message box of the tool with that caption, or null after the time-out.
  HWND MessageBoxWithCaption(const std::string& caption, DWORD milliseconds) const {
    HWND box = nullptr;
    WaitUntil(milliseconds, [&] {
      box = FindProcessDialog(tool_.Process().Id(),
                              [&](HWND dialog) { return dialog != window_ && WindowText(dialog) == caption; });
      return box != nullptr;
    });
    return box;
  }

  HWND DownloadDialog(DWORD milliseconds) const {
    HWND dialog = nullptr;
    WaitUntil(milliseconds, [&] {
      dialog = FindProcessDialog(tool_.Process().Id(), [](HWND candidate) {
        return GetDlgItem(candidate, kPercentLabel) != nullptr && GetDlgItem(candidate, kStatusLabel) != nullptr;
      });
      return dialog != nullptr;
    });
    return dialog;
  }

  // Answers the question before the first installation.
  void Answer(int button) const {
    const HWND question = MessageBoxWithCaption("提示", kWait);
    ASSERT_NE(question, nullptr) << "the tool asks first";
    EXPECT_EQ(MessageBoxText(question), "欢迎使用Tavrix加速器，请先安装");
    ClickButton(question, button);
  }

  // The download asked for and opened; it stalls half-way (the route's "stall-after").
  HWND OpenStalledDownload() const {
    ClickAccelerator();
    Answer(IDOK);
    const HWND dialog = DownloadDialog(kWait);
    if (dialog == nullptr) return nullptr;
    const HWND percent = GetDlgItem(dialog, kPercentLabel);
    EXPECT_TRUE(WaitUntil(kWait, [&] { return WindowText(percent) == "50%"; })) << WindowText(percent);
    return dialog;
  }

  static void PressClose(HWND dialog) {
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(kCloseButton, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, kCloseButton)));
  }

  std::string SetupLog() const { return ReadSharedFile(tool_.File(std::string(kSetup) + ".log")); }
  // The line the stand-in writes when it is started as the setup program should be.
  std::string SilentStartLine() const {
    std::string folder = tool_.Folder();
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return "/silent|" + folder + "|5\r\n";
  }
  std::ptrdiff_t DownloadRequests() const {
    const std::vector<std::string> requests = service_->Requests();
    return std::count(requests.begin(), requests.end(), kDownloadRequest);
  }

  // A progress record as the engine sends it, placed in the tool's memory.
  LRESULT SendProgress(HWND dialog, std::uint32_t total, std::uint32_t done) const {
    const DownloadProgress progress{kProgressData, total, done, {}, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, tool_.Process().Id());
    if (process == nullptr) return 0;
    void* remote = VirtualAllocEx(process, nullptr, sizeof progress, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    LRESULT answer = 0;
    if (remote != nullptr && WriteProcessMemory(process, remote, &progress, sizeof progress, nullptr)) {
      answer = SendMessageA(dialog, kDownloadProgress, kProgressWParam, reinterpret_cast<LPARAM>(remote));
    }
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return answer;
  }

  InstalledTool tool_;
  std::unique_ptr<ServiceProcess> service_;
  HWND window_ = nullptr;
};

TEST_F(AcceleratorE2eTest, APresentSetupRunsSilentlyAtEveryClick) {
  InstallProbe(kSetup);
  StartWith("  status 404 Not Found\n");
  ClickAccelerator();
  ASSERT_TRUE(WaitUntil(kWait, [&] { return SetupLog() == SilentStartLine(); })) << SetupLog();
  ClickAccelerator();
  EXPECT_TRUE(WaitUntil(kWait, [&] { return SetupLog() == SilentStartLine() + SilentStartLine(); })) << SetupLog();
  EXPECT_EQ(MessageBoxWithCaption("提示", 0), nullptr) << "nothing is asked";
  EXPECT_EQ(DownloadRequests(), 0);
}

// The accelerator's process counts as running wherever it was started from.
TEST_F(AcceleratorE2eTest, NothingRunsOrIsAskedWhileTheAcceleratorRuns) {
  InstallProbe("xrush.exe");
  std::ofstream(tool_.File("xrush.exe.stay")) << "stay";
  StartedProcess accelerator(tool_.File("xrush.exe"), tool_.Folder());
  ASSERT_TRUE(accelerator.Started());
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !ReadSharedFile(tool_.File("xrush.exe.log")).empty(); }));
  InstallProbe(kSetup);
  StartWith("  status 404 Not Found\n");
  ClickAccelerator();
  Sleep(kQuiet);
  EXPECT_EQ(SetupLog(), "") << "the setup program did not run";

  ASSERT_TRUE(DeleteFileA(tool_.File(kSetup).c_str()));
  ClickAccelerator();
  EXPECT_EQ(MessageBoxWithCaption("提示", kQuiet), nullptr) << "nothing is asked";
  EXPECT_EQ(DownloadDialog(0), nullptr);
  EXPECT_EQ(DownloadRequests(), 0);
}

TEST_F(AcceleratorE2eTest, CancelOnTheQuestionDownloadsNothing) {
  StartWith("  body-pattern 1000\n");
  ClickAccelerator();
  Answer(IDCANCEL);
  EXPECT_EQ(DownloadDialog(kQuiet), nullptr);
  EXPECT_EQ(DownloadRequests(), 0);
  EXPECT_FALSE(Exists(tool_.File(kSetup)));
}

// An earlier attempt's working file is not continued: the setup program arrives whole.
TEST_F(AcceleratorE2eTest, TheDownloadedSetupStartsSilentlyWhenTheDialogCloses) {
  InstallProbe("setup-source.bin");
  const std::string setupBytes = ReadSharedFile(tool_.File("setup-source.bin"));
  WriteBytes(tool_.File(std::string(kSetup) + ".temp.down"), std::string(5000, 'x'));
  StartWith("  body-file " + tool_.File("setup-source.bin") + "\n  ranges\n  delay 1500\n");
  ClickAccelerator();
  Answer(IDOK);
  const HWND dialog = DownloadDialog(kWait);
  ASSERT_NE(dialog, nullptr) << "the download dialog shows";
  EXPECT_EQ(WindowText(GetDlgItem(dialog, kStatusLabel)), "下载中...");
  ASSERT_TRUE(WaitUntil(kWait, [&] { return !IsWindow(dialog); })) << "the dialog closes after the download";
  ASSERT_TRUE(WaitUntil(kWait, [&] { return SetupLog() == SilentStartLine(); })) << SetupLog();
  EXPECT_EQ(ReadSharedFile(tool_.File(kSetup)), setupBytes);
  EXPECT_FALSE(Exists(tool_.File(std::string(kSetup) + ".temp.down")));
  EXPECT_FALSE(Exists(tool_.File(std::string(kSetup) + ".temp")));
  EXPECT_EQ(DownloadRequests(), 1);
  EXPECT_EQ(MessageBoxWithCaption("Tavrix", 0), nullptr);
}

// The transfer stalls half-way: the percentage stays, Escape changes nothing, the close button
// ends the dialog at once without a word and leaves the working file.
TEST_F(AcceleratorE2eTest, TheCloseButtonEndsAStalledDownloadSilently) {
  StartWith("  body-pattern 3000000\n  ranges\n  stall-after 1500000\n");
  const HWND dialog = OpenStalledDownload();
  ASSERT_NE(dialog, nullptr);
  const HWND percent = GetDlgItem(dialog, kPercentLabel);
  RECT outer{};
  GetWindowRect(dialog, &outer);
  EXPECT_EQ(outer.right - outer.left, 188);
  EXPECT_EQ(outer.bottom - outer.top, 77);
  Sleep(300);  // a few frames of the animation
  SaveDocShot(outer, "download_dialog.png");

  PostKeyDown(dialog, VK_ESCAPE);
  Sleep(1000);
  EXPECT_TRUE(IsWindow(dialog) && IsWindowVisible(dialog)) << "Escape does not close the dialog";

  EXPECT_EQ(SendProgress(dialog, 0, 0), 1);
  EXPECT_EQ(WindowText(percent), "50%") << "a record without a total changes nothing";
  EXPECT_EQ(SendProgress(dialog, 100000000, 99000000), 1);
  EXPECT_EQ(WindowText(percent), "99%");
  EXPECT_EQ(SendProgress(dialog, 10000000, 5000000), 1);
  EXPECT_EQ(WindowText(percent), "50%");

  PressClose(dialog);
  // At once: well before the engine's 10 s receive time-out lets the worker see the stop.
  EXPECT_TRUE(WaitUntil(5000, [&] { return !IsWindow(dialog); })) << "the dialog closes at once";
  EXPECT_EQ(MessageBoxWithCaption("Tavrix", kQuiet), nullptr) << "a cancel shows nothing";
  // The worker sees the stop at the end of the engine's receive time-out, and closes the working file then.
  const std::string working = tool_.File(std::string(kSetup) + ".temp.down");
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ReadSharedFile(working).size() == 1500000u; })) << "the working file stays";
  EXPECT_FALSE(Exists(tool_.File(kSetup)));
  EXPECT_EQ(MessageBoxWithCaption("Tavrix", 0), nullptr);
}

// Opened again while the cancelled download's worker still waits for its stalled server, the
// dialog waits for that worker instead of sharing its working file; neither says "下载失败！".
TEST_F(AcceleratorE2eTest, ReopeningWhileACancelledDownloadEndsIsQuiet) {
  StartWith("  body-pattern 3000000\n  ranges\n  stall-after 1500000\n");
  const HWND first = OpenStalledDownload();
  ASSERT_NE(first, nullptr);
  PressClose(first);
  ASSERT_TRUE(WaitUntil(5000, [&] { return !IsWindow(first); }));

  ClickAccelerator();
  Answer(IDOK);
  const HWND second = DownloadDialog(kWait);
  ASSERT_NE(second, nullptr) << "the dialog opens again at once";
  const std::string working = tool_.File(std::string(kSetup) + ".temp.down");
  // The first worker ends at its receive time-out (10 s), silently; then the second one starts.
  EXPECT_EQ(MessageBoxWithCaption("Tavrix", 15000), nullptr) << "the cancelled download ends silently";
  EXPECT_TRUE(WaitUntil(kWait, [&] { return DownloadRequests() == 2; })) << "the second download starts after it";
  PressClose(second);
  EXPECT_TRUE(WaitUntil(5000, [&] { return !IsWindow(second); }));
  EXPECT_EQ(MessageBoxWithCaption("Tavrix", kQuiet), nullptr);
  EXPECT_TRUE(WaitUntil(kWait, [&] { return ReadSharedFile(working).size() == 1500000u; }));
}

TEST_F(AcceleratorE2eTest, AFailedDownloadIsToldAndRunsNothing) {
  StartWith("  status 404 Not Found\n");
  ClickAccelerator();
  Answer(IDOK);
  const HWND failure = MessageBoxWithCaption("Tavrix", kWait);
  ASSERT_NE(failure, nullptr) << "the failure is told";
  EXPECT_EQ(MessageBoxText(failure), "下载失败！");
  const HWND dialog = DownloadDialog(0);
  EXPECT_NE(dialog, nullptr) << "the dialog waits for the answer";
  ClickButton(failure, IDOK);
  EXPECT_TRUE(WaitUntil(kWait, [&] { return DownloadDialog(0) == nullptr; })) << "then it closes";
  Sleep(1000);
  EXPECT_FALSE(Exists(tool_.File(kSetup)));
  EXPECT_EQ(SetupLog(), "");
  EXPECT_EQ(DownloadRequests(), 1);
}

}  // namespace
