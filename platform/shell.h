#pragma once
// What the windows need from the desktop shell: message boxes, handing files, folders and
// addresses to the shell, machine-wide registry texts and the user's documents folder.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Message box styles and answers, and the show command, with the numbers of the Win32 API.
constexpr unsigned kMessageOk = 0;  // MB_OK
constexpr int kAnswerOk = 1;        // IDOK
constexpr int kAnswerCancel = 2;    // IDCANCEL
constexpr int kShowNormal = 1;      // SW_SHOWNORMAL

class Shell {
 public:
  virtual ~Shell() = default;
  // A modal message box owned by the window (0: none); the button's answer (IDOK 1, IDCANCEL 2...).
  virtual int ShowMessage(std::uintptr_t owner, const std::string& text, const std::string& caption,
                          unsigned style) = 0;
  // Hands a file, folder or address to the shell: verb ("" for the default), show command.
  virtual void Open(const std::string& verb, const std::string& target, int show) = 0;
  // A text value of HKEY_LOCAL_MACHINE, opened only to read it; empty when it cannot be read.
  virtual std::string ReadMachineText(const std::string& key, const std::string& value, std::size_t maxBytes) = 0;
  // The user's documents folder, without a trailing backslash; empty when unknown.
  virtual std::string DocumentsFolder() = 0;
};

#if defined(_WIN32)
// The real one: MessageBoxA, ShellExecuteA, the registry functions and the shell's special folders.
Shell& SystemShell();
#endif

}  // namespace platform
