#pragma once
// Starting the shipped programs from a test folder and watching them, for end-to-end tests.
#include <windows.h>

#include <string>
#include <vector>

// A file's bytes, read while sharing every access, deletion included, so that the tool's renames never
// fail; empty when it cannot be opened.
std::string ReadSharedFile(const std::string& path);

// Directory of the running test program: the build puts every program and library there.
std::string BuildBinDirectory();

// A started process; it is ended in the destructor if it still runs.
class StartedProcess {
 public:
  StartedProcess(const std::string& exePath, const std::string& workingDirectory, const std::string& arguments = "");
  ~StartedProcess();
  StartedProcess(const StartedProcess&) = delete;
  StartedProcess& operator=(const StartedProcess&) = delete;

  bool Started() const { return info_.hProcess != nullptr; }
  // The exit code, or nothing when the process still runs after the time-out.
  bool WaitForExit(DWORD milliseconds, DWORD& exitCode) const;
  DWORD Id() const { return info_.dwProcessId; }

 private:
  PROCESS_INFORMATION info_{};
};

// The window handle published in the instance block, or null while none is published.
// The block is opened and closed at each call so that the test never keeps it alive.
HWND PublishedInstanceWindow();

// Runs the program as its debugger and returns every text it wrote to the debugger output.
std::vector<std::string> CaptureDebugOutput(const std::string& exePath, DWORD timeoutMilliseconds);
