#include <windows.h>
#include <psapi.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include "platform/processes.h"

namespace platform {
namespace {

HANDLE AsHandle(std::uintptr_t process) { return reinterpret_cast<HANDLE>(process); }
std::uintptr_t FromHandle(HANDLE process) { return reinterpret_cast<std::uintptr_t>(process); }

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The volume and index that name the file whatever path leads to it; false when it could not be
// opened. The handle is closed.
bool FileIdentity(HANDLE file, BY_HANDLE_FILE_INFORMATION& identity) {
  if (file == INVALID_HANDLE_VALUE) return false;
  const BOOL read = GetFileInformationByHandle(file, &identity);
  ::CloseHandle(file);
  return read != FALSE;
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// The process runs the program in the file `image`.
bool RunsImage(HANDLE process, const std::string& image) {
  std::vector<wchar_t> running(32768);
  DWORD length = static_cast<DWORD>(running.size());
  if (!QueryFullProcessImageNameW(process, 0, running.data(), &length)) return false;
  BY_HANDLE_FILE_INFORMATION runningFile{};
  BY_HANDLE_FILE_INFORMATION imageFile{};
  return FileIdentity(CreateFileW(running.data(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr), runningFile) &&
         FileIdentity(CreateFileA(image.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr), imageFile) &&
         SameFile(runningFile, imageFile);
}

class Win32Processes final : public Processes {
 public:
  std::vector<ProcessEntry> List() override {
    std::vector<ProcessEntry> entries;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return entries;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
      entries.push_back({entry.th32ProcessID, entry.szExeFile});
    }
    ::CloseHandle(snapshot);
    return entries;
  }

  std::optional<std::string> FullAccessImagePath(std::uint32_t id) override {
    const HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id);
    if (process == nullptr) return std::nullopt;
    char path[MAX_PATH] = {};
    HMODULE first = nullptr;
    DWORD needed = 0;
    if (EnumProcessModules(process, &first, sizeof first, &needed)) {
      GetModuleFileNameExA(process, first, path, MAX_PATH);
    }
    ::CloseHandle(process);
    return std::string(path);
  }

  bool Create(const std::string& program, const std::string& commandLine, const std::string& folder,
              std::uintptr_t& process) override {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    std::string line = commandLine;
    if (!CreateProcessA(program.c_str(), line.empty() ? nullptr : line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.empty() ? nullptr : folder.c_str(), &startup, &started)) {
      return false;
    }
    ::CloseHandle(started.hThread);
    process = FromHandle(started.hProcess);
    return true;
  }

  bool ShellRun(const std::string& verb, const std::string& file, const std::string& parameters,
                const std::string& folder, int show, std::uintptr_t& process) override {
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof info;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = verb.empty() ? nullptr : verb.c_str();
    info.lpFile = file.c_str();
    info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = show;
    const BOOL done = ShellExecuteExA(&info);
    process = FromHandle(info.hProcess);
    return done != FALSE;
  }

  bool EndStarted(std::uintptr_t process) override {
    return process != 0 && TerminateProcess(AsHandle(process), 1) != FALSE;
  }

  bool EndIfImage(std::uint32_t id, const std::string& image) override {
    if (id == 0) return false;
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_TERMINATE, FALSE, id);
    if (process == nullptr) return false;
    const bool ended = RunsImage(process, image) && TerminateProcess(process, 1) != FALSE;
    ::CloseHandle(process);
    return ended;
  }

  void CloseHandle(std::uintptr_t process) override {
    if (process != 0) ::CloseHandle(AsHandle(process));
  }
};

}  // namespace

Processes& SystemProcesses() {
  static Win32Processes processes;
  return processes;
}

}  // namespace platform
