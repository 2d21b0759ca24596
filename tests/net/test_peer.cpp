/*
 * Runs loopback peers on ports the system picks. TestPeer hands its first accepted connection to a
 * script on its own thread. AnsweringPeer accepts in a loop, records each request head under a
 * mutex and sends back what the answer function returns for that connection's number. Both threads
 * end when Accept gives an invalid connection, which is why each destructor closes the listener
 * before joining.
 */
#include "tests/net/test_peer.h"

#include <string>

#include "tools/testservice/incoming.h"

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

AnsweringPeer::AnsweringPeer(Answer answer) {
  listener_.Listen(0);
  thread_ = std::thread([this, answer = std::move(answer)] { Serve(answer); });
}

AnsweringPeer::~AnsweringPeer() {
  listener_.Close();
  thread_.join();
}

std::string AnsweringPeer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(Port()) + path;
}

std::vector<std::string> AnsweringPeer::Heads() const {
  const std::lock_guard<std::mutex> guard(lock_);
  return heads_;
}

void AnsweringPeer::Serve(const Answer& answer) {
  for (std::size_t number = 0;; ++number) {
    testservice::TcpConnection connection = listener_.Accept();
    if (!connection.Valid()) return;
    testservice::Incoming in(connection);
    std::string head;
    // A connection whose head does not end within 65536 bytes is dropped unrecorded and
    // unanswered, yet still uses up its number.
    if (!in.ReadThrough("\r\n\r\n", 65536, head)) continue;
    {
      const std::lock_guard<std::mutex> guard(lock_);
      heads_.push_back(head);
    }
    const std::string bytes = answer(number, head);
    connection.SendAll(bytes.data(), bytes.size());
  }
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
  // Stops at the first Receive that gives zero or less, which the other side's close produces.
  for (int n = connection.Receive(chunk, sizeof chunk); n > 0; n = connection.Receive(chunk, sizeof chunk)) {
    received.append(chunk, static_cast<std::size_t>(n));
  }
  return received;
}
