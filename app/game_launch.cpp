#include "app/game_launch.h"

#include "base/app_path.h"
#include "base/config.h"
#include "platform/files.h"

namespace {

constexpr char kGamePathWrong[] = "提示：游戏路径错误，请重新设置！";
constexpr char kExecutableWrong[] = "提示：可执行文件路径错误！";
constexpr char kNotice[] = "提示";

void WriteGamePath(const std::string& path) { WriteConfigText("GeneralCfg", "GamePath", path); }

void OpenLauncher(platform::Shell& shell, const std::string& path) { shell.Open("open", path, platform::kShowNormal); }

}  // namespace

std::string ReadGamePath() { return ReadConfigText("GeneralCfg", "GamePath"); }

// A stored file that has disappeared is cleared, and the copy with it, before the dialog runs:
// the copy is not read back, so a write that fails (read-only folder) cannot bring the same
// message up again and again.
void StartGame(platform::Shell& shell, std::uintptr_t mainWindow, std::string& gamePathCopy,
               const RunPathDialogFunction& runPathDialog) {
  gamePathCopy = ReadGamePath();
  if (!gamePathCopy.empty()) {
    if (platform::FileExists(gamePathCopy)) {
      OpenLauncher(shell, gamePathCopy);
      return;
    }
    shell.ShowMessage(mainWindow, kGamePathWrong, kNotice, platform::kMessageOk);
    WriteGamePath("");
    gamePathCopy.clear();
  }
  runPathDialog();
  gamePathCopy = ReadGamePath();
  if (!gamePathCopy.empty()) OpenLauncher(shell, gamePathCopy);
}

bool SaveGamePath(platform::Shell& shell, std::uintptr_t pathDialog, const std::string& typed) {
  if (!platform::FileExists(typed)) {
    shell.ShowMessage(pathDialog, kGamePathWrong, kNotice, platform::kMessageOk);
    return false;
  }
  WriteGamePath(typed);
  return true;
}

// The hint is a file inside the game's installation; its folder is everything before the last
// backslash that is a character of its own.
std::string BrowseFirstFolder(platform::Shell& shell) {
  const std::string hint = shell.ReadMachineText(kGameRegistryKey, kGameRegistryValue, kGameRegistryMaxBytes);
  std::string folder = AppDirectoryOf(hint);
  if (!folder.empty()) folder.pop_back();
  return folder;
}

std::optional<std::string> BrowseGamePath(platform::Shell& shell, std::uintptr_t pathDialog,
                                          const ChooseFileFunction& chooseFile) {
  const std::optional<std::string> chosen = chooseFile(BrowseFirstFolder(shell));
  if (!chosen) return std::nullopt;
  if (!platform::FileExists(*chosen)) {
    shell.ShowMessage(pathDialog, kExecutableWrong, kNotice, platform::kMessageOk);
    return std::nullopt;
  }
  WriteGamePath(*chosen);
  return chosen;
}

std::string FileDialogFilter(const std::string& filter) {
  std::string apiForm = filter;
  for (char& c : apiForm) {
    if (c == '|') c = '\0';
  }
  apiForm.push_back('\0');
  return apiForm;
}

void OpenScreenshotFolder(platform::Shell& shell) {
  shell.Open("open", shell.DocumentsFolder() + "\\QQ飞车", platform::kShowNormal);
}
