#include "tests/e2e/service_process.h"

#include <fstream>

#include "tests/e2e/tool_windows.h"

ServiceProcess::ServiceProcess(const std::string& folder, const std::string& script) {
  const std::string scriptPath = folder + "service-routes.txt";
  const std::string portPath = folder + "service.port";
  std::ofstream(scriptPath, std::ios::binary) << script;
  DeleteFileA(portPath.c_str());  // an earlier service's port is not this one's
  process_ = std::make_unique<StartedProcess>(BuildBinDirectory() + "testservice.exe", folder,
                                              "--script \"" + scriptPath + "\" --port-file \"" + portPath + "\"");
  WaitUntil(20000, [&] {
    unsigned port = 0;
    std::ifstream(portPath) >> port;
    port_ = static_cast<std::uint16_t>(port);
    return port_ != 0;
  });
}
