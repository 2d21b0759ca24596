#include "tests/e2e/installed_tool.h"

#include "tests/e2e/tool_windows.h"

InstalledTool::InstalledTool() {
  const std::string bin = BuildBinDirectory();
  CopyFileA((bin + "Tavrix.exe").c_str(), File("Tavrix.exe").c_str(), FALSE);
  CopyFileA((bin + "tvocomm.dll").c_str(), File("tvocomm.dll").c_str(), FALSE);
}

HWND InstalledTool::Start() {
  process_ = std::make_unique<StartedProcess>(File("Tavrix.exe"), Folder());
  HWND window = nullptr;
  if (!process_->Started()) return nullptr;
  if (!WaitUntil(kToolStartTimeout, [&] { return (window = PublishedInstanceWindow()) != nullptr; })) return nullptr;
  if (!WaitUntil(kToolStartTimeout, [&] { return IsWindowVisible(window) != FALSE; })) return nullptr;
  // A round trip through the tool's message loop: the events its start queued (its window's
  // activation among them) are handled, so a window the test brings to the front next stays there.
  DWORD_PTR result = 0;
  if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, kToolStartTimeout, &result) == 0) return nullptr;
  return window;
}

std::optional<DWORD> InstalledTool::Close(HWND window) const {
  PostMessageA(window, WM_CLOSE, 0, 0);
  return WaitForExit(kToolExitTimeout);
}

std::optional<DWORD> InstalledTool::WaitForExit(DWORD milliseconds) const {
  DWORD exitCode = 0;
  if (process_ == nullptr || !process_->WaitForExit(milliseconds, exitCode)) return std::nullopt;
  return exitCode;
}
