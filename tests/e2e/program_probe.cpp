// Stands in for a partner's program that the tool starts (the café client, an installer, a setup
// program): appends one line to "<its own path>.log" with its command line after the program name,
// its working folder and its show command, then ends, unless a file "<its own path>.stay" exists:
// then it keeps running until it is ended from outside.
#include <windows.h>

#include <string>

namespace {

// The command line without the program name (quoted or not).
std::string Arguments() {
  const char* line = GetCommandLineA();
  const bool quoted = *line == '"';
  if (quoted) ++line;
  while (*line != '\0' && (quoted ? *line != '"' : *line != ' ')) ++line;
  if (quoted && *line == '"') ++line;
  while (*line == ' ') ++line;
  return line;
}

void AppendLine(const std::string& path, const std::string& line) {
  HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  CloseHandle(file);
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char self[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  char folder[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, folder);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  GetStartupInfoA(&startup);
  const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : -1;
  AppendLine(std::string(self) + ".log", Arguments() + "|" + folder + "|" + std::to_string(show) + "\r\n");
  if (GetFileAttributesA((std::string(self) + ".stay").c_str()) == INVALID_FILE_ATTRIBUTES) return 0;
  Sleep(INFINITE);
  return 0;
}
