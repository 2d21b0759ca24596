/*
 * Handles one accelerator click. Nothing happens if a matching process already runs. Otherwise, if
 * the setup program is missing, the code asks and runs the download dialog, and it starts setup
 * silently once the file exists. A bare name matches by file name ignoring ASCII case; a path also
 * matches by full image path.
 */
#include "services/accelerator.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/app_path.h"
#include "net/download_task.h"
#include "platform/shell.h"

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// The text after its last "\", then after its last "/".
std::string FileNameOf(const std::string& text) {
  // rfind gives npos when there is no separator, and npos + 1 wraps to 0, which keeps the whole
  // text: "a\b/c.exe" gives "b/c.exe", then "c.exe".
  std::string name = text.substr(text.rfind('\\') + 1);
  return name.substr(name.rfind('/') + 1);
}

}  // namespace

bool IsProcessRunning(platform::Processes& processes, const std::string& text) {
  const std::string name = FileNameOf(text);
  // Equal sizes mean no separator was cut, so text is a bare name.
  const bool bareName = name.size() == text.size();
  for (const platform::ProcessEntry& process : processes.List()) {
    if (!SameIgnoringCase(process.exeName, name)) continue;
    if (bareName) return true;
    const std::optional<std::string> image = processes.FullAccessImagePath(process.id);
    // A process whose image path cannot be read counts as running.
    if (!image.has_value() || SameIgnoringCase(*image, text)) return true;
  }
  return false;
}

bool RunSilent(platform::Processes& processes, const std::string& path) {
  const std::string folder = AppDirectoryOf(path);
  std::uintptr_t process = 0;
  processes.ShellRun("open", path, "/silent", folder, platform::kShowWindow, process);
  processes.CloseHandle(process);
  return true;
}

void OnAccelerator(const AcceleratorTexts& texts, AcceleratorPorts& ports) {
  if (IsProcessRunning(ports.processes, texts.processName)) return;
  if (!ports.fileExists(texts.setupPath)) {
    if (ports.ask(texts.question, texts.caption) != platform::kAnswerOk) return;
    ports.runDownloadDialog();
    // The dialog may have ended without the file, so its existence is checked again.
    if (!ports.fileExists(texts.setupPath)) return;
  }
  RunSilent(ports.processes, texts.setupPath);
}
