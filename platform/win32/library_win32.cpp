#include <windows.h>

#include <string>

#include "platform/library.h"

namespace platform {

void* LoadLibraryBesideExecutable(const char* fileName) {
  char executable[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, executable, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return nullptr;
  std::string path = executable;
  const std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) return nullptr;
  path.replace(slash + 1, std::string::npos, fileName);
  return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace platform
