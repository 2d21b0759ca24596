/*
 * Writes the new version into the installer's entry, but only after checking that its
 * InstallLocation names the updated folder.
 */
#include "companions/updater/win32/uninstall_entry.h"

#include <windows.h>

namespace {

// Lets "C:\Tavrix\" and "C:\Tavrix" compare as the same folder.
std::string WithoutTrailingSeparators(std::string path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

// The key's InstallLocation names the folder, or the key has none.
bool LocationIs(HKEY key, const std::string& folder) {
  char location[MAX_PATH * 2] = {};
  // One byte less than the buffer is offered, so a value stored without its terminating zero still
  // ends in one.
  DWORD size = sizeof location - 1;
  DWORD type = 0;
  const LONG read = RegQueryValueExA(key, "InstallLocation", nullptr, &type, reinterpret_cast<BYTE*>(location), &size);
  // A missing InstallLocation counts as a match; any other read error, or a value that is not
  // REG_SZ, counts as another folder.
  if (read == ERROR_FILE_NOT_FOUND) return true;
  if (read != ERROR_SUCCESS || type != REG_SZ) return false;
  // lstrcmpiA ignores case, as Windows paths do.
  return lstrcmpiA(WithoutTrailingSeparators(location).c_str(), WithoutTrailingSeparators(folder).c_str()) == 0;
}

}  // namespace

bool SetUninstallDisplayVersion(const std::string& key, const std::string& toolFolder, const std::string& version) {
  HKEY entry = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &entry) != ERROR_SUCCESS) {
    return false;
  }
  const bool written =
      LocationIs(entry, toolFolder) &&
      RegSetValueExA(entry, "DisplayVersion", 0, REG_SZ, reinterpret_cast<const BYTE*>(version.c_str()),
                     static_cast<DWORD>(version.size() + 1)) == ERROR_SUCCESS;
  RegCloseKey(entry);
  return written;
}
