#pragma once
// Running programs as the tools need them: the list of running processes, starting a program
// directly or through the shell, and ending one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The show commands of the Win32 API that the tools use.
constexpr int kShowHidden = 0;  // SW_HIDE
constexpr int kShowWindow = 5;  // SW_SHOW

struct ProcessEntry {
  std::uint32_t id = 0;
  std::string exeName;  // the executable's file name, without its folder
};

class Processes {
 public:
  virtual ~Processes() = default;
  // Every running process of the system's snapshot, in its order.
  virtual std::vector<ProcessEntry> List() = 0;
  // The full file name of the process's first module, when the process can be opened with full
  // access; nothing when it cannot.
  virtual std::optional<std::string> FullAccessImagePath(std::uint32_t id) = 0;
  // Creates the process directly (no inherited handles); its handle in `process`.
  virtual bool Create(const std::string& program, const std::string& commandLine, const std::string& folder,
                      std::uintptr_t& process) = 0;
  // Hands the file to the shell: verb ("" for the default), parameters, working folder, show
  // command; the started process's handle in `process` (0 when the shell started none).
  virtual bool ShellRun(const std::string& verb, const std::string& file, const std::string& parameters,
                        const std::string& folder, int show, std::uintptr_t& process) = 0;
  // Ends a process that Create or ShellRun started, through the handle they gave; false for 0, a
  // process that has ended already or a refusal.
  virtual bool EndStarted(std::uintptr_t process) = 0;
  // Ends the process with that identifier only when its program is the file `image`, however
  // either path is written. It is checked and ended through one handle, so a process that took
  // over the identifier meanwhile is never ended. False when nothing was ended.
  virtual bool EndIfImage(std::uint32_t id, const std::string& image) = 0;
  // Gives back a handle from Create or ShellRun; 0 is ignored.
  virtual void CloseHandle(std::uintptr_t process) = 0;
};

#if defined(_WIN32)
// The real one: the tool-help snapshot, CreateProcessA, ShellExecuteExA, TerminateProcess, and
// files compared by their volume and file index.
Processes& SystemProcesses();
#endif

}  // namespace platform
