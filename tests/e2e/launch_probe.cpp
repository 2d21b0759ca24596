// Stands in for the game's launcher: records that it was started by writing its own full path
// into "launched.txt" beside itself, then ends.
#include <windows.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string self = path;
  const std::string record = self.substr(0, self.rfind('\\') + 1) + "launched.txt";
  HANDLE file = CreateFileA(record.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  WriteFile(file, self.data(), static_cast<DWORD>(self.size()), &written, nullptr);
  CloseHandle(file);
  return 0;
}
