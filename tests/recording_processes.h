#pragma once
// Running programs for tests: a scripted process list, and a record of every start and end asked
// for, with answers the test chooses. A process's image is the path the test gives it.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/processes.h"

class RecordingProcesses final : public platform::Processes {
 public:
  struct Start {
    std::string how;  // "create" or "shell"
    std::string verb;
    std::string program;
    std::string arguments;
    std::string folder;
    int show = -1;
  };

  std::vector<platform::ProcessEntry> List() override { return running; }
  std::optional<std::string> FullAccessImagePath(std::uint32_t id) override {
    const auto found = imagePaths.find(id);
    if (found == imagePaths.end()) return std::nullopt;
    return found->second;
  }
  bool Create(const std::string& program, const std::string& commandLine, const std::string& folder,
              std::uintptr_t& process) override {
    starts.push_back({"create", "", program, commandLine, folder, -1});
    process = createSucceeds ? kHandle : 0;
    return createSucceeds;
  }
  bool ShellRun(const std::string& verb, const std::string& file, const std::string& parameters,
                const std::string& folder, int show, std::uintptr_t& process) override {
    starts.push_back({"shell", verb, file, parameters, folder, show});
    process = shellSucceeds ? kHandle : 0;
    return shellSucceeds;
  }
  bool EndStarted(std::uintptr_t process) override {
    endedStarted.push_back(process);
    return process != 0;
  }
  bool EndIfImage(std::uint32_t id, const std::string& image) override {
    const auto found = imagePaths.find(id);
    if (found == imagePaths.end() || found->second != image) return false;
    ended.push_back(id);
    return true;
  }
  void CloseHandle(std::uintptr_t process) override {
    if (process != 0) closed.push_back(process);
  }

  static constexpr std::uintptr_t kHandle = 0x4A4;

  std::vector<platform::ProcessEntry> running;
  // Processes that can be opened with full access, with their first module's file name.
  std::map<std::uint32_t, std::string> imagePaths;
  bool createSucceeds = true;
  bool shellSucceeds = true;

  std::vector<Start> starts;
  std::vector<std::uint32_t> ended;  // by identifier, after the image check
  std::vector<std::uintptr_t> endedStarted;
  std::vector<std::uintptr_t> closed;
};
