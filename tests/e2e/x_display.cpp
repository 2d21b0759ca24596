#include "tests/e2e/x_display.h"

#include <cstdint>
#include <fstream>

#include "tests/e2e/tool_windows.h"

int RunHostCommand(const std::string& command) {
  static int counter = 0;
  const std::string done =
      "/tmp/tavrix-host-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++counter) + ".done";
  std::string line = "/bin/sh -c \"" + command + "; echo $? > " + done + ".part; mv " + done + ".part " + done + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) return -1;
  // Drive Z: is the host's root.
  std::string windowsPath = "Z:" + done;
  for (char& c : windowsPath) c = c == '/' ? '\\' : c;
  const ULONGLONG deadline = GetTickCount64() + 20000;
  while (GetFileAttributesA(windowsPath.c_str()) == INVALID_FILE_ATTRIBUTES) {
    if (GetTickCount64() >= deadline) return -1;
    Sleep(20);
  }
  int status = -1;
  std::ifstream(windowsPath) >> status;
  DeleteFileA(windowsPath.c_str());
  return status;
}

bool BringToFront(HWND window) {
  // Without a window manager Wine does not follow the X focus, so the foreground is set here too.
  // Wine keeps the X window of each top-level window in this property.
  const auto xWindow = reinterpret_cast<std::uintptr_t>(GetPropA(window, "__wine_x11_whole_window"));
  if (xWindow == 0) return false;
  // A program that has just started may still take the foreground once its window shows, so the
  // focus is asked for again until it holds.
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (GetTickCount64() < deadline) {
    if (SetForegroundWindow(window) && RunHostCommand("xdotool windowfocus --sync " + std::to_string(xWindow)) == 0) {
      const ULONGLONG settle = GetTickCount64() + 1000;
      while (GetForegroundWindow() != window && GetTickCount64() < settle) Sleep(20);
      if (GetForegroundWindow() == window) return true;
    }
    Sleep(50);
  }
  return false;
}

bool TypeAsUser(const std::string& keyNames) { return RunHostCommand("xdotool key " + keyNames) == 0; }

bool ClickAsUser(POINT screenPoint, MouseButton button, int clicks) {
  return RunHostCommand("xdotool mousemove " + std::to_string(screenPoint.x) + " " + std::to_string(screenPoint.y) +
                        " click --repeat " + std::to_string(clicks) + " --delay 100 " +
                        std::to_string(static_cast<int>(button))) == 0;
}

bool ClickMenuItemAsUser(DWORD processId, int index, int count) {
  constexpr DWORD kMenuWait = 10000;
  HWND menu = nullptr;
  if (!WaitUntil(kMenuWait, [&] { return (menu = ShownMenu(processId)) != nullptr; })) return false;
  return ClickAsUser(MenuItemPoint(menu, index, count), MouseButton::kLeft) &&
         WaitUntil(kMenuWait, [&] { return ShownMenu(processId) == nullptr; });
}
