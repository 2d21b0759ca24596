/*
 * SystemShell hands out one Win32Shell, which passes message boxes, shell verbs, registry text and
 * the Documents folder lookup to the ANSI system calls. A registry value comes back cut at its
 * first terminator. The folder path drops a trailing backslash unless that byte is the second half
 * of a double-byte character, which EndsWithBackslash detects by stepping over lead bytes.
 */
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "platform/shell.h"

namespace platform {
namespace {

// True when the text ends with a backslash of its own, not with the second byte of a GBK
// character that has a backslash's value.
bool EndsWithBackslash(const std::string& text) {
  bool last = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    last = byte == '\\';
    // Each lead byte takes its next byte with it: in "\x95\x5C", i=0 sets last=false and then
    // jumps past the 0x5C, so the result is false.
    if (byte >= 0x81 && byte <= 0xFE && i + 1 < text.size()) ++i;
  }
  return last;
}

class Win32Shell final : public Shell {
 public:
  int ShowMessage(std::uintptr_t owner, const std::string& text, const std::string& caption, unsigned style) override {
    return MessageBoxA(reinterpret_cast<HWND>(owner), text.c_str(), caption.c_str(), style);
  }

  void Open(const std::string& verb, const std::string& target, int show) override {
    // An empty verb is passed as null, so the shell uses the target's default verb.
    ShellExecuteA(nullptr, verb.empty() ? nullptr : verb.c_str(), target.c_str(), nullptr, nullptr, show);
  }

  std::string ReadMachineText(const std::string& key, const std::string& value, std::size_t maxBytes) override {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) return {};
    std::string text(maxBytes, '\0');
    DWORD type = 0;
    // On input, size caps the bytes written into text; on output, it holds the bytes stored.
    auto size = static_cast<DWORD>(maxBytes);
    const LONG result =
        RegQueryValueExA(opened, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size);
    RegCloseKey(opened);
    // Values of any type other than REG_SZ or REG_EXPAND_SZ give an empty string.
    if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
    text.resize(size);  // a stored value need not end with its terminator
    if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
    return text;
  }

  std::string DocumentsFolder() override {
    LPITEMIDLIST item = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(nullptr, CSIDL_PERSONAL, &item))) return {};
    char path[MAX_PATH] = {};
    const BOOL found = SHGetPathFromIDListA(item, path);
    CoTaskMemFree(item);
    if (!found) return {};
    std::string folder = path;
    if (EndsWithBackslash(folder)) folder.pop_back();
    return folder;
  }
};

}  // namespace

Shell& SystemShell() {
  // The object is created on the first call, and every caller gets that same object.
  static Win32Shell shell;
  return shell;
}

}  // namespace platform
