#pragma once
// The simulated game started beside a test, with its log in a folder of the test.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/process_helpers.h"
#include "tools/gamesim/log_record.h"

class GameSimProcess {
 public:
  // Starts gamesim.exe with these options (besides --log) and waits for its window.
  GameSimProcess(const std::string& folder, const std::string& options);
  ~GameSimProcess();
  GameSimProcess(const GameSimProcess&) = delete;
  GameSimProcess& operator=(const GameSimProcess&) = delete;

  HWND Window() const { return window_; }
  // A command of the simulated game (for example "screen dance ULDR"); true when it took it.
  bool Command(const std::string& text) const;
  std::vector<LogRecord> Records() const;
  // The first record from `from` on that satisfies the condition, within the time-out.
  bool WaitForRecord(std::size_t from, const std::function<bool(const LogRecord&)>& condition, DWORD milliseconds,
                     LogRecord* found = nullptr) const;

 private:
  std::string logPath_;
  StartedProcess process_;
  HWND window_ = nullptr;
};
