#pragma once
// The form transports a test runs its cases over: the socket-layer client in both builds, and
// WinINet, the system's, on Windows.
#include <functional>
#include <vector>

#include "net/form_transport.h"
#include "net/socket_form_transport.h"

struct Transport {
  const char* name;
  std::function<FormTransport&()> get;
};

inline std::vector<Transport> Transports() {
  static SocketFormTransport sockets(5000);
  std::vector<Transport> transports = {{"socket layer", []() -> FormTransport& { return sockets; }}};
#if defined(_WIN32)
  transports.push_back({"WinINet", []() -> FormTransport& { return SystemFormTransport(); }});
#endif
  return transports;
}
