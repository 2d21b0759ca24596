// The shipped updater under Wine with the test service as version service and download server:
// the tool of this build hands over to it, the player agrees, and a release of the next build
// made here replaces the tool, which starts again with its settings untouched and is the version the installed
// programs' entry names. Releases are signed with the build's test key as the publisher signs them;
// an unsigned release, one signed by another key or for an older build, a damaged release, a wrong
// build and a wrong digest change nothing; a new tool that never publishes its window, or crashes at
// its start, is rolled back; a swap cut off by a crash or a power cut is finished or undone by the
// next start of the tool.
#include <windows.h>
#include <gtest/gtest.h>
#include <tlhelp32.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

#include "base/update_record.h"
#include "codec/sha256.h"
#include "companions/updater/folder_swap.h"
#include "companions/updater/recovery_start.h"
#include "companions/updater/win32/uninstall_entry.h"
#include "platform/folders.h"
#include "res/resource.h"
#include "tavrix_version.h"
#include "tests/e2e/installed_tool.h"
#include "tests/e2e/process_helpers.h"
#include "tests/e2e/service_process.h"
#include "tests/e2e/tool_windows.h"
#include "tests/temp_dir.h"
#include "tests/test_signing.h"
#include "tests/ui/doc_shot.h"
#include "tests/zip_builder.h"

namespace {

// The release the tests offer: the build after this one.
constexpr int kNewBuild = kToolBuild + 1;
const std::string kNewBuildText = std::to_string(kNewBuild);
const std::string kNewZip = "Tavrix-" + kNewBuildText + ".zip";

// This build's version with another build number.
std::string VersionWithBuild(int build) {
  const std::string version = kVersionText;
  return version.substr(0, version.rfind('.') + 1) + std::to_string(build);
}

constexpr DWORD kWait = 30000;
// The new tool gets 20 s to show its window, then the old one starts again.
constexpr DWORD kRollbackWait = 60000;
constexpr UINT kExitMessage = 0x0593;
const char* const kConfig = "[GeneralCfg]\r\nAutoPrepare=1\r\nRunAdd=0\r\nGamePath=C:\\QQSpeed\\QQSpeed_Launch.exe\r\n";

std::string Bin(const std::string& name) { return ReadBytes(BuildBinDirectory() + name).value_or(""); }

// The program with the build number of its version resource changed.
std::string WithBuild(std::string image, std::uint16_t build) {
  const std::string signature("\xBD\x04\xEF\xFE", 4);
  const std::size_t fixed = image.find(signature);
  if (fixed == std::string::npos) return {};
  image[fixed + 12] = static_cast<char>(build & 0xFF);
  image[fixed + 13] = static_cast<char>(build >> 8);
  return image;
}

// A release of the tool: the given program as Tavrix.exe, its library, default settings and a new file.
TestZipEntries Release(const std::string& tool) {
  return {{"Tavrix.exe", tool},
          {"tvocomm.dll", Bin("tvocomm.dll")},
          {"Config.ini", "[GeneralCfg]\r\nAutoPrepare=0\r\n"},
          {"docs/whatsnew.txt", "faster start"}};
}

std::map<std::string, std::string> FilesOf(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : platform::ListFilesUnder(folder).value_or(std::vector<std::string>{})) {
    files[name] = ReadBytes(folder + name).value_or("");
  }
  return files;
}

bool UpdaterRuns() {
  HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, kUpdaterRunningMutex);
  if (running != nullptr) CloseHandle(running);
  return running != nullptr;
}

bool IsCrashReport(const std::string& name) { return name.rfind("Tavrix-crash-", 0) == 0; }

// The installed-programs entry as the installer writes it for the folder, with this build's version.
void MakeUninstallEntry(const std::string& folder) {
  HKEY entry = nullptr;
  RegCreateKeyExA(HKEY_CURRENT_USER, kUninstallKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &entry, nullptr);
  const std::string location = folder.substr(0, folder.size() - 1);
  RegSetValueExA(entry, "InstallLocation", 0, REG_SZ, reinterpret_cast<const BYTE*>(location.c_str()),
                 static_cast<DWORD>(location.size() + 1));
  RegSetValueExA(entry, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(kVersionText),
                 static_cast<DWORD>(std::strlen(kVersionText) + 1));
  RegCloseKey(entry);
}

std::string UninstallDisplayVersion() {
  char text[64] = {};
  DWORD size = sizeof text - 1;
  RegGetValueA(HKEY_CURRENT_USER, kUninstallKey, "DisplayVersion", RRF_RT_REG_SZ, nullptr, text, &size);
  return text;
}

// The updater's window, found by its caption.
HWND UpdaterWindow() { return FindWindowA("#32770", "Tavrix 升级"); }

std::string StatusOf(HWND updater) { return WindowText(GetDlgItem(updater, IDC_UPDATER_STATUS)); }

bool IsFailure(const std::string& status) { return status.rfind("升级失败", 0) == 0; }

RECT OuterOf(HWND window) {
  RECT outer{};
  GetWindowRect(window, &outer);
  return outer;
}

// Ends every process running a program of that name; how many there were.
int EndProcessesNamed(const char* name) {
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return 0;
  int ended = 0;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
    if (lstrcmpiA(entry.szExeFile, name) != 0) continue;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
    if (process == nullptr) continue;
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);
    ++ended;
  }
  CloseHandle(snapshot);
  return ended;
}

class UpdaterE2eTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileA((BuildBinDirectory() + "tavroUpdateTool.exe").c_str(),
                          tool_.File("tavroUpdateTool.exe").c_str(), FALSE));
    WriteBytes(tool_.File("ToolVer.ini"), "[UpdateVer]\r\nver=5\r\n");
    tool_.WriteConfig(kConfig);
  }
  void TearDown() override {
    SetEnvironmentVariableA("http_proxy", nullptr);
    RegDeleteTreeA(HKEY_CURRENT_USER, kUninstallKey);
    // The tools first, so that none starts another updater, then the updaters they started.
    do {
      Sleep(500);
    } while (EndProcessesNamed("Tavrix.exe") + EndProcessesNamed("tavroUpdateTool.exe") > 0);
    if (view_ != nullptr) UnmapViewOfFile(view_);
    if (mapping_ != nullptr) CloseHandle(mapping_);
    if (owner_ != nullptr) DestroyWindow(owner_);
  }

  // The service announcing the next build with the release (and its digest, when given) for download; the
  // download's connection drops every 400,000 bytes, so the release arrives only by resuming. The
  // release is signed with the key and trusted comment given (by default as the publisher signs
  // it, with the build's test key), or unsigned with an empty key.
  void Serve(const TestZipEntries& release, const std::string& sha256,
             const std::string& key = BuildTestKeyPair().secretKey,
             const std::string& comment = SignedComment(kNewBuild, kNewZip)) {
    const std::string zip = files_.File(kNewZip);
    ASSERT_TRUE(WriteTestZip(zip, release));
    ServeBytes(ReadBytes(zip).value_or(""), sha256, key, comment);
  }
  void ServeBytes(const std::string& bytes, const std::string& sha256,
                  const std::string& key = BuildTestKeyPair().secretKey,
                  const std::string& comment = SignedComment(kNewBuild, kNewZip)) {
    const std::string zip = files_.File("served.zip");
    WriteBytes(zip, bytes);
    DeleteFileA((zip + ".sig").c_str());
    if (!key.empty()) {
      ASSERT_TRUE(SignFile(key, zip, zip + ".sig", comment));
    }
    const std::string values = "softVer=" + kNewBuildText + "&softDownUrl=http://www.tavrix.example/down/" + kNewZip +
                               "&softHandworkDownUrl=http://www.tavrix.example/download&updSoftVer=2"
                               "&softUpDesc="
                               "%E6%9B%B4%E5%BF%AB"
                               "&softUpDate=2026-12-12" +
                               (sha256.empty() ? std::string() : "&softSha256=" + sha256);
    service_ = std::make_unique<ServiceProcess>(
        files_.Prefix(),
        "POST /Interfaces/gettoolver.aspx\n  version-service good\n  body " + values + "\nGET /down/" + kNewZip +
            "\n  ranges\n  drop-after 400000\n  body-file " + zip + "\n" +
            (key.empty() ? std::string() : "GET /down/" + kNewZip + ".sig\n  body-file " + zip + ".sig\n"));
    ASSERT_NE(service_->Port(), 0) << "the test service runs";
    SetEnvironmentVariableA("http_proxy", ("http://127.0.0.1:" + std::to_string(service_->Port())).c_str());
  }
  std::string Sha256Of(const TestZipEntries& release) {
    const std::string zip = files_.File("digest.zip");
    EXPECT_TRUE(WriteTestZip(zip, release));
    return Sha256Hex(ReadBytes(zip).value_or(""));
  }

  // The tool started; it finds the next build and starts the updater, whose window is returned.
  HWND StartToolAndUpdater() {
    window_ = tool_.Start();
    if (window_ == nullptr) return nullptr;
    HWND updater = nullptr;
    WaitUntil(kWait, [&] { return (updater = UpdaterWindow()) != nullptr && IsWindowVisible(updater); });
    return updater;
  }

  // Publishes an order for the folder as the tool would, with a hidden window of the test standing
  // in for the tool's; that window, or null.
  HWND PublishOrder(const std::string& folder) {
    owner_ = CreateWindowExA(0, "STATIC", "tool stand-in", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    UpdateSoftRecord record;
    record.hMainWnd = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(owner_));
    record.szSoftVer = kNewBuildText;
    record.szSoftDownUrl = "http://www.tavrix.example/down/" + kNewZip;
    record.szSoftHandworkDownUrl = "http://www.tavrix.example/download";
    record.szAppPath = folder;
    record.uExitMsg = kExitMessage;
    const UpdateRecordBytes bytes = PackUpdateSoftRecord(record);
    mapping_ = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kSharedRecordSize,
                                  "NexoUpdateSoftMapping");
    view_ = mapping_ != nullptr ? MapViewOfFile(mapping_, FILE_MAP_WRITE, 0, 0, kSharedRecordSize) : nullptr;
    if (view_ == nullptr) return nullptr;
    std::memcpy(view_, bytes.data(), bytes.size());
    return owner_;
  }

  void ExpectRolledBack(const std::string& newTool);

  InstalledTool tool_;
  TempDir files_;
  std::size_t crashReports_ = 0;
  HWND owner_ = nullptr;
  HANDLE mapping_ = nullptr;
  void* view_ = nullptr;
  std::unique_ptr<ServiceProcess> service_;
  HWND window_ = nullptr;
};

TEST_F(UpdaterE2eTest, AWholeUpdateReplacesTheToolAndStartsIt) {
  const std::string newTool = WithBuild(Bin("Tavrix.exe"), kNewBuild);
  ASSERT_FALSE(newTool.empty());
  Serve(Release(newTool), Sha256Of(Release(newTool)));
  MakeUninstallEntry(tool_.Folder());
  const HWND updater = StartToolAndUpdater();
  ASSERT_NE(updater, nullptr) << "the tool started the updater";
  EXPECT_EQ(WindowText(GetDlgItem(updater, IDC_UPDATER_HEADING)), "发现新版本：" + kNewBuildText);
  EXPECT_EQ(WindowText(GetDlgItem(updater, IDC_UPDATER_NOTES)), "更快");
  Sleep(500);  // painted whole
  SaveDocShot(OuterOf(updater), "updater.png");
  ClickButton(updater, IDC_UPDATER_AGREE);
  EXPECT_EQ(tool_.WaitForExit(kWait), std::optional<DWORD>(0)) << "the updater's exit message ended the tool";
  ASSERT_TRUE(WaitUntil(kWait, [] { return UpdaterWindow() == nullptr; })) << "the updater ends after the update";
  HWND started = nullptr;
  ASSERT_TRUE(WaitUntil(kWait, [&] { return (started = PublishedInstanceWindow()) != nullptr; }));
  EXPECT_NE(started, window_) << "the new tool runs";
  EXPECT_EQ(ReadBytes(tool_.File("Tavrix.exe")), newTool);
  EXPECT_EQ(tool_.Config(), std::string(kConfig)) << "the player's settings stay";
  EXPECT_EQ(ReadBytes(tool_.File("docs\\whatsnew.txt")), std::string("faster start"));
  for (const char* left : {"TavrixUpdate.zip", "TavrixUpdate.new", "TavrixUpdate.old", "TavrixUpdate.journal"}) {
    EXPECT_EQ(GetFileAttributesA(tool_.File(left).c_str()), INVALID_FILE_ATTRIBUTES) << left;
  }
  EXPECT_EQ(UninstallDisplayVersion(), VersionWithBuild(kNewBuild));
}

// The tool never asked to end and its folder the same: the updater is started on an order the
// test publishes, agreeing at once.
TEST_F(UpdaterE2eTest, ABadReleaseChangesNothing) {
  TempDir keys;
  const std::optional<TestKeyPair> stranger = MakeKeyPair(keys.Prefix());
  ASSERT_TRUE(stranger);
  struct Row {
    const char* what;
    TestZipEntries release;
    std::string damage;  // bytes served instead of the release when not empty
    bool wrongDigest;
    std::string key;  // signs the release; empty: unsigned
    std::string comment;
    const char* status;
  };
  const std::string tool = WithBuild(Bin("Tavrix.exe"), kNewBuild);
  const std::string testKey = BuildTestKeyPair().secretKey;
  const std::string signedFor = SignedComment(kNewBuild, kNewZip);
  const Row rows[] = {
      {"unsigned", Release(tool), "", false, "", "", "升级失败：升级包没有发布者的签名，文件未改动。"},
      {"signed by another key", Release(tool), "", false, stranger->secretKey, signedFor,
       "升级失败：升级包的签名无效，不是发布者发布的，已删除，文件未改动。"},
      {"an older release's signature", Release(tool), "", false, testKey, SignedComment(kToolBuild, kNewZip),
       "升级失败：升级包的版本与公布的版本不符。"},
      {"damaged", {}, "PK\x03\x04 a cut-off archive", false, testKey, signedFor, "升级失败：升级包已损坏。"},
      {"wrong build", Release(WithBuild(tool, kNewBuild + 1)), "", false, testKey, signedFor,
       "升级失败：升级包的版本与公布的版本不符。"},
      {"wrong digest", Release(tool), "", true, testKey, signedFor, "升级失败：升级包的校验值与公布的不符。"},
  };
  const HWND owner = PublishOrder(tool_.Folder());
  ASSERT_NE(owner, nullptr);
  const auto before = FilesOf(tool_.Folder());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.damage.empty()) {
      Serve(row.release, row.wrongDigest ? std::string(64, 'c') : "", row.key, row.comment);
    } else {
      ServeBytes(row.damage, "", row.key, row.comment);
    }
    StartedProcess updater(tool_.File("tavroUpdateTool.exe"), tool_.Folder(), "/agree");
    HWND window = nullptr;
    std::string status;
    ASSERT_TRUE(WaitUntil(kWait, [&] {
      window = UpdaterWindow();
      return window != nullptr && IsFailure(status = StatusOf(window));
    })) << status;
    EXPECT_EQ(status, row.status);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, IDC_UPDATER_MANUAL))) << "the manual download is offered";
    if (row.wrongDigest) {
      Sleep(500);
      SaveDocShot(OuterOf(window), "updater-failure.png");
    }
    EXPECT_EQ(FilesOf(tool_.Folder()), before) << "nothing changed, the refused archive deleted";
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, owner, kExitMessage, kExitMessage, PM_REMOVE))
        << "the tool was not asked to end";
    ClickButton(window, IDCANCEL);
    DWORD code = 0;
    EXPECT_TRUE(updater.WaitForExit(kWait, code));
  }
}

// An order published for another folder is not taken: the updater says it has none.
TEST_F(UpdaterE2eTest, AnOrderForAnotherFolderIsNotTaken) {
  Serve(Release(WithBuild(Bin("Tavrix.exe"), kNewBuild)), "");
  ASSERT_NE(PublishOrder(files_.Prefix()), nullptr);
  const auto before = FilesOf(files_.Prefix());
  StartedProcess updater(tool_.File("tavroUpdateTool.exe"), tool_.Folder(), "/agree");
  HWND window = nullptr;
  ASSERT_TRUE(WaitUntil(kWait, [&] { return (window = UpdaterWindow()) != nullptr; }));
  EXPECT_TRUE(
      WaitUntil(kWait, [&] { return WindowText(GetDlgItem(window, IDC_UPDATER_HEADING)) == "没有找到升级信息"; }));
  Sleep(1000);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, IDC_UPDATER_AGREE)));
  EXPECT_EQ(FilesOf(files_.Prefix()), before);
  EXPECT_EQ(service_->Requests(), std::vector<std::string>{}) << "nothing was downloaded";
}

// The release's tool does not start: the update is rolled back, the old tool runs again and the
// installed programs' entry keeps the old version.
void UpdaterE2eTest::ExpectRolledBack(const std::string& newTool) {
  Serve(Release(newTool), "");
  MakeUninstallEntry(tool_.Folder());
  const HWND updater = StartToolAndUpdater();
  ASSERT_NE(updater, nullptr);
  const auto before = FilesOf(tool_.Folder());
  ClickButton(updater, IDC_UPDATER_AGREE);
  EXPECT_EQ(tool_.WaitForExit(kWait), std::optional<DWORD>(0));
  std::string status;
  ASSERT_TRUE(WaitUntil(kRollbackWait, [&] { return IsFailure(status = StatusOf(updater)); })) << status;
  EXPECT_EQ(status, "升级失败：新版本没有正常启动，已恢复原来的版本。");
  auto after = FilesOf(tool_.Folder());
  after.erase("TavrixUpdate.zip");
  crashReports_ = std::erase_if(after, [](const auto& file) { return IsCrashReport(file.first); });
  EXPECT_EQ(after, before);
  EXPECT_EQ(UninstallDisplayVersion(), kVersionText);
  HWND restarted = nullptr;
  EXPECT_TRUE(WaitUntil(kWait, [&] { return (restarted = PublishedInstanceWindow()) != nullptr; }))
      << "the old tool runs again";
}

TEST_F(UpdaterE2eTest, ANewToolWithoutAWindowIsRolledBack) {
  const std::string silent = WithBuild(Bin("silent_tool.exe"), kNewBuild);
  ASSERT_FALSE(silent.empty());
  ExpectRolledBack(silent);
}

// A new tool that crashes at its start shows its crash report's box, a window of its process, but
// never publishes its main window.
TEST_F(UpdaterE2eTest, ANewToolThatCrashesAtItsStartIsRolledBack) {
  const std::string crashing = WithBuild(Bin("crashing_tool.exe"), kNewBuild);
  ASSERT_FALSE(crashing.empty());
  ExpectRolledBack(crashing);
  EXPECT_EQ(crashReports_, 2u) << "the new tool crashed: its report and its dump";
}

struct PowerCut {};

// The system's file steps, cut off as by a power cut when the new tool's program is to go in, with
// the release's other files in already.
class CutBeforeTheToolGoesIn : public SwapFiles {
 public:
  explicit CutBeforeTheToolGoesIn(std::string program) : program_(std::move(program)) {}
  bool Replace(const std::string& from, const std::string& to) override {
    if (to == program_ && from.find(kReleaseFolder) != std::string::npos) throw PowerCut{};
    return SwapFiles::Replace(from, to);
  }

 private:
  std::string program_;
};

// The player starts the tool after a swap was cut off: the tool hands it to the updater and ends;
// the updater undoes a swap cut off before every file was in, and finishes one cut off while the
// new tool was to start, once that tool has published its window; then the tool runs.
TEST_F(UpdaterE2eTest, TheNextStartOfTheToolFinishesOrUndoesACutSwap) {
  const std::string oldTool = Bin("Tavrix.exe");
  const std::string newTool = WithBuild(oldTool, kNewBuild);
  for (const bool everyFileIn : {false, true}) {
    SCOPED_TRACE(everyFileIn ? "cut off while the new tool was to start" : "cut off before every file was in");
    const std::string release = tool_.File(kReleaseFolder) + "\\";
    ASSERT_TRUE(platform::MakeFolders(release + "docs"));
    WriteBytes(release + "Tavrix.exe", newTool);
    WriteBytes(release + "tvocomm.dll", Bin("tvocomm.dll"));
    WriteBytes(release + "docs\\whatsnew.txt", "faster start");
    CutBeforeTheToolGoesIn cut(tool_.File("Tavrix.exe"));
    FolderSwap swap(tool_.Folder(), everyFileIn ? SystemSwapFiles() : cut);
    try {
      ASSERT_TRUE(swap.Apply());
    } catch (const PowerCut&) {
    }
    ASSERT_TRUE(swap.Pending());

    StartedProcess player(tool_.File("Tavrix.exe"), tool_.Folder());
    DWORD code = 1;
    EXPECT_TRUE(player.WaitForExit(kWait, code));
    EXPECT_EQ(code, 0u) << "the start handed over and ended";
    HWND started = nullptr;
    ASSERT_TRUE(WaitUntil(kRollbackWait, [&] { return (started = PublishedInstanceWindow()) != nullptr; }));
    EXPECT_EQ(ReadBytes(tool_.File("Tavrix.exe")), everyFileIn ? newTool : oldTool);
    EXPECT_EQ(ReadBytes(tool_.File("docs\\whatsnew.txt")).has_value(), everyFileIn);
    // The updater clears its journal and folders once the tool it started has published its window.
    for (const char* left : {"TavrixUpdate.journal", "TavrixUpdate.old", "TavrixUpdate.new"}) {
      EXPECT_TRUE(WaitUntil(kWait, [&] {
        return GetFileAttributesA(tool_.File(left).c_str()) == INVALID_FILE_ATTRIBUTES;
      })) << left;
    }
    PostMessageA(started, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil(kWait, [] { return PublishedInstanceWindow() == nullptr && !UpdaterRuns(); }));
  }
}

}  // namespace
