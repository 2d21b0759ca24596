#pragma once
// The café client beside the tool: started hidden in its own folder, and ended again. Only the
// client the tool started, or a process running the client's own program file, is ever ended;
// another program that happens to carry the client's name runs on.
#include <cstdint>
#include <string>

#include "platform/processes.h"

class CafeClient {
 public:
  // The client of the tool's folder `appPath` (with its trailing separator).
  CafeClient(platform::Processes& processes, const std::string& appPath);
  // Gives the handle back; the client runs on.
  ~CafeClient();
  CafeClient(const CafeClient&) = delete;
  CafeClient& operator=(const CafeClient&) = delete;

  // Starts the program with the shell's "open", hidden, its folder as the working folder; true only
  // when it started.
  bool Start();
  // Ends the client started last, then any other process running the client's program file (one
  // that an earlier run of the tool started, or that the client started again).
  void Stop();

 private:
  platform::Processes& m_processes;
  std::string m_strProgram;
  std::uintptr_t m_hProcess = 0;
};
