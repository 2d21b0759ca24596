/*
 * Starts gamesim.exe with its log in the test's folder, then lets a test send it commands and read
 * that log back. The constructor keeps window_ only once the window is visible and the log holds a
 * "screen" record. Command and the destructor's "quit" go to that window, and WaitForRecord
 * rereads the whole log at every poll.
 */
#include "tests/e2e/gamesim_process.h"

#include <fstream>
#include <sstream>

#include "automation/game_facts.h"
#include "tools/gamesim/game_sim_window.h"

// logPath_ is declared before process_, so it is already set when the command line is built.
GameSimProcess::GameSimProcess(const std::string& folder, const std::string& options)
    : logPath_(folder + "gamesim.log"),
      process_(BuildBinDirectory() + "gamesim.exe", folder, options + " --log \"" + logPath_ + "\"") {
  const ULONGLONG deadline = GetTickCount64() + 30000;
  while (process_.Started() && GetTickCount64() < deadline) {
    window_ = FindWindowA(game::kWindowClass, nullptr);
    // A time-out of 0 checks the log once without waiting.
    if (window_ != nullptr && IsWindowVisible(window_) &&
        WaitForRecord(
            0, [](const LogRecord& r) { return r.event == "screen"; }, 0)) {
      break;
    }
    window_ = nullptr;
    Sleep(50);
  }
}

GameSimProcess::~GameSimProcess() {
  if (window_ != nullptr) Command("quit");
  DWORD exitCode = 0;
  process_.WaitForExit(5000, exitCode);
}

bool GameSimProcess::Command(const std::string& text) const {
  COPYDATASTRUCT data{kSimCommandData, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
  return SendMessageA(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == TRUE;
}

std::vector<LogRecord> GameSimProcess::Records() const {
  std::ifstream file(logPath_, std::ios::binary);
  std::vector<LogRecord> records;
  std::string line;
  while (std::getline(file, line)) {
    if (auto record = ParseLogRecord(line)) records.push_back(std::move(*record));
  }
  return records;
}

bool GameSimProcess::WaitForRecord(std::size_t from, const std::function<bool(const LogRecord&)>& condition,
                                   DWORD milliseconds, LogRecord* found) const {
  const ULONGLONG deadline = GetTickCount64() + milliseconds;
  for (;;) {
    const std::vector<LogRecord> records = Records();
    // Records before `from` are skipped, so passing the count seen before a command waits only for
    // later records.
    for (std::size_t i = from; i < records.size(); ++i) {
      if (!condition(records[i])) continue;
      if (found != nullptr) *found = records[i];
      return true;
    }
    if (GetTickCount64() >= deadline) return false;
    Sleep(20);
  }
}
