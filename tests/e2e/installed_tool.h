#pragma once
// The shipped tool installed in a fresh folder with its companion library, started and watched
// from outside, as a player starts it.
#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/e2e/process_helpers.h"
#include "tests/temp_dir.h"

constexpr DWORD kToolStartTimeout = 30000;
constexpr DWORD kToolExitTimeout = 10000;

class InstalledTool {
 public:
  InstalledTool();

  std::string File(const std::string& name) const { return dir_.File(name); }
  std::string Folder() const { return dir_.Prefix(); }
  void WriteConfig(const std::string& bytes) const { WriteBytes(File("Config.ini"), bytes); }
  std::optional<std::string> Config() const { return ReadBytes(File("Config.ini")); }

  // Starts the tool and waits until its window is published and shown; null when it is not.
  HWND Start();
  const StartedProcess& Process() const { return *process_; }
  // Ends the tool as a player closes it and waits for its exit code.
  std::optional<DWORD> Close(HWND window) const;
  std::optional<DWORD> WaitForExit(DWORD milliseconds) const;

 private:
  TempDir dir_;
  std::unique_ptr<StartedProcess> process_;
};
