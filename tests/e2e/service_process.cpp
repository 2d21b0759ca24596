#include "tests/e2e/service_process.h"

#include <fstream>

#include "tests/e2e/tool_windows.h"

ServiceProcess::ServiceProcess(const std::string& folder, const std::string& script)
    : logPath_(folder + "service-requests.log") {
  const std::string scriptPath = folder + "service-routes.txt";
  const std::string portPath = folder + "service.port";
  std::ofstream(scriptPath, std::ios::binary) << script;
  // An earlier service's port and requests are not this one's.
  DeleteFileA(portPath.c_str());
  DeleteFileA(logPath_.c_str());
  process_ = std::make_unique<StartedProcess>(
      BuildBinDirectory() + "testservice.exe", folder,
      "--script \"" + scriptPath + "\" --port-file \"" + portPath + "\" --log \"" + logPath_ + "\"");
  WaitUntil(20000, [&] {
    unsigned port = 0;
    std::ifstream(portPath) >> port;
    port_ = static_cast<std::uint16_t>(port);
    return port_ != 0;
  });
}

std::vector<std::string> ServiceProcess::Requests() const {
  std::ifstream log(logPath_, std::ios::binary);
  std::vector<std::string> requests;
  // A line still being written has no line end yet and is not counted.
  for (std::string line; std::getline(log, line) && !log.eof();) requests.push_back(line);
  return requests;
}
