#include "tests/net/test_peer.h"

#include <string>

TestPeer::TestPeer(Script script) {
  listener_.Listen(0);
  thread_ = std::thread([this, script = std::move(script)] {
    testservice::TcpConnection connection = listener_.Accept();
    if (connection.Valid()) script(connection);
  });
}

TestPeer::~TestPeer() {
  listener_.Close();
  Join();
}

void TestPeer::Join() {
  if (thread_.joinable()) thread_.join();
}

SocketHandle ConnectTo(std::uint16_t port) {
  const SocketHandle socket = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  if (socket == platform::kInvalidSocket) return socket;
  if (SocketConnectHost(socket, "127.0.0.1", port, 5000, 0) != 0) {
    SocketClose(socket, 1);
    return platform::kInvalidSocket;
  }
  return socket;
}

std::uint16_t UnusedPort() {
  testservice::TcpListener listener;
  listener.Listen(0);
  return listener.Port();
}

std::string ReceiveUntilClosed(testservice::TcpConnection& connection) {
  std::string received;
  char chunk[4096];
  for (int n = connection.Receive(chunk, sizeof chunk); n > 0; n = connection.Receive(chunk, sizeof chunk)) {
    received.append(chunk, static_cast<std::size_t>(n));
  }
  return received;
}
