#pragma once
// The test service started beside a test with its own script, on a port it picks, logging the
// requests it receives.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/process_helpers.h"

class ServiceProcess {
 public:
  // Writes the script into the folder and starts testservice.exe with it; waits until it listens.
  ServiceProcess(const std::string& folder, const std::string& script);
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  // 0 when the service did not come up.
  std::uint16_t Port() const { return port_; }
  // "METHOD /path" of each request received so far, in order.
  std::vector<std::string> Requests() const;

 private:
  std::string logPath_;
  std::unique_ptr<StartedProcess> process_;
  std::uint16_t port_ = 0;
};
