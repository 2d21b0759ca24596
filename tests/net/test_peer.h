#pragma once
// Loopback peers inside the test process: a listener whose first connection is handed to a
// script running on a thread of its own, and clients made with the socket layer under test.
#include <functional>
#include <thread>

#include "net/sockets.h"
#include "tools/testservice/tcp_link.h"

class TestPeer {
 public:
  using Script = std::function<void(testservice::TcpConnection&)>;
  explicit TestPeer(Script script);
  ~TestPeer();
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  std::uint16_t Port() const { return listener_.Port(); }
  // Waits until the script has ended.
  void Join();

 private:
  testservice::TcpListener listener_;
  std::thread thread_;
};

// A socket of the layer under test, connected to 127.0.0.1:port; -1 when that failed.
SocketHandle ConnectTo(std::uint16_t port);

// A port on which nothing listens (it was free a moment ago).
std::uint16_t UnusedPort();

// The peer receives until the other side closes; gives everything it received.
std::string ReceiveUntilClosed(testservice::TcpConnection& connection);
