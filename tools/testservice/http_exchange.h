#pragma once
// One connection of the test service: an optional SOCKS 4 handshake, then one HTTP request
// answered by its route.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tools/testservice/service_script.h"
#include "tools/testservice/tcp_link.h"

namespace testservice {

struct ServiceState {
  std::vector<Route> routes;
  std::uint16_t port = 0;
  std::mutex lock;
  std::map<std::string, int> requestsByPath;  // for fail-first
  std::string logFile;                        // when named, each request's method and path are appended as it arrives
};

void ServeConnection(TcpConnection connection, ServiceState& state);

}  // namespace testservice
