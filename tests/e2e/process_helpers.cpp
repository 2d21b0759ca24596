/*
 * Helpers for end-to-end tests that start programs from the build folder and watch them from
 * outside. StartedProcess owns a child's handles and terminates the child if it outlives the
 * object. PublishedInstanceWindow reads the window handle kept in a named shared mapping.
 * CaptureDebugOutput runs a program as its debugger and collects the strings it writes to debug
 * output. ReadSharedFile reads a file that another process may be writing or renaming at the same
 * time.
 */
#include "tests/e2e/process_helpers.h"

#include <cstdint>

#include "base/instance_block.h"

std::string BuildBinDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string directory = path;
  // The trailing backslash is kept. With no backslash, rfind gives npos, npos + 1 wraps to 0, and
  // the result is empty.
  return directory.substr(0, directory.rfind('\\') + 1);
}

StartedProcess::StartedProcess(const std::string& exePath, const std::string& workingDirectory,
                               const std::string& arguments) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // CreateProcessA may write into the command-line buffer, so it gets a mutable copy. The program
  // path is quoted so that spaces in it do not split the first argument.
  std::string commandLine = "\"" + exePath + "\" " + arguments;
  if (!CreateProcessA(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      workingDirectory.c_str(), &startup, &info_)) {
    // A failed start leaves null handles, so Started() is false and the destructor does nothing.
    info_ = {};
  }
}

StartedProcess::~StartedProcess() {
  if (info_.hProcess == nullptr) return;
  // The zero wait only polls. A child that has already exited is left alone; one still running is
  // killed and given up to five seconds to end.
  if (WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(info_.hProcess, 1);
    WaitForSingleObject(info_.hProcess, 5000);
  }
  CloseHandle(info_.hThread);
  CloseHandle(info_.hProcess);
}

bool StartedProcess::WaitForExit(DWORD milliseconds, DWORD& exitCode) const {
  if (info_.hProcess == nullptr || WaitForSingleObject(info_.hProcess, milliseconds) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(info_.hProcess, &exitCode) != FALSE;
}

HWND PublishedInstanceWindow() {
  HANDLE mapping = OpenFileMappingA(FILE_MAP_READ, FALSE, kInstanceMappingName);
  if (mapping == nullptr) return nullptr;
  std::uint32_t window = 0;
  if (const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, kInstanceMappingSize)) {
    // Only the first 32 bits of the block are read, and they are sign-extended into a
    // pointer-sized handle. A failed view leaves 0, which gives a null window.
    window = *static_cast<const std::uint32_t*>(view);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(static_cast<std::int32_t>(window)));
}

namespace {

std::string ReadDebugString(HANDLE process, const OUTPUT_DEBUG_STRING_INFO& info) {
  // nDebugStringLength counts the terminating null, for example 6 for "hello". The text is cut to
  // the bytes actually read and then at the first null, which gives "hello".
  std::string text(info.nDebugStringLength, '\0');
  SIZE_T read = 0;
  ReadProcessMemory(process, info.lpDebugStringData, text.data(), text.size(), &read);
  text.resize(read);
  if (const auto end = text.find('\0'); end != std::string::npos) text.resize(end);
  return text;
}

}  // namespace

std::vector<std::string> CaptureDebugOutput(const std::string& exePath, DWORD timeoutMilliseconds) {
  std::vector<std::string> texts;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(exePath.c_str(), nullptr, nullptr, nullptr, FALSE, DEBUG_ONLY_THIS_PROCESS, nullptr, nullptr,
                      &startup, &info)) {
    return texts;
  }
  const ULONGLONG deadline = GetTickCount64() + timeoutMilliseconds;
  for (bool running = true; running && GetTickCount64() < deadline;) {
    DEBUG_EVENT event{};
    // The 500 ms wait bounds how late the deadline is noticed. On a time-out no event was taken,
    // so nothing is continued.
    if (!WaitForDebugEvent(&event, 500)) continue;
    DWORD continueStatus = DBG_CONTINUE;
    switch (event.dwDebugEventCode) {
      case OUTPUT_DEBUG_STRING_EVENT:
        texts.push_back(ReadDebugString(info.hProcess, event.u.DebugString));
        break;
      case CREATE_PROCESS_DEBUG_EVENT:
        // The debugger receives the image file handles of these events and must close them itself.
        if (event.u.CreateProcessInfo.hFile != nullptr) CloseHandle(event.u.CreateProcessInfo.hFile);
        break;
      case LOAD_DLL_DEBUG_EVENT:
        if (event.u.LoadDll.hFile != nullptr) CloseHandle(event.u.LoadDll.hFile);
        break;
      case EXCEPTION_DEBUG_EVENT:
        // The breakpoint the system raises when a debugged process starts is continued. Every
        // other exception goes back to the program as unhandled, so its own handling runs.
        if (event.u.Exception.ExceptionRecord.ExceptionCode != EXCEPTION_BREAKPOINT) {
          continueStatus = DBG_EXCEPTION_NOT_HANDLED;
        }
        break;
      case EXIT_PROCESS_DEBUG_EVENT:
        running = false;
        break;
    }
    // Each event received must be continued, or the debuggee's threads stay suspended.
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, continueStatus);
  }
  // This ends the program when the deadline ran out before it exited.
  TerminateProcess(info.hProcess, 1);
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  return texts;
}

std::string ReadSharedFile(const std::string& path) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string bytes;
  char block[65536];
  DWORD read = 0;
  while (::ReadFile(file, block, sizeof block, &read, nullptr) && read > 0) bytes.append(block, read);
  CloseHandle(file);
  return bytes;
}
