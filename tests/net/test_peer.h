#pragma once
// Loopback peers inside the test process: a listener whose first connection is handed to a
// script running on a thread of its own, and clients made with the socket layer under test.
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

// A listener that reads the request head of every connection, answers it with the bytes that
// `answer` gives for it (by the connection's number from 0; nothing closes it unanswered) and
// closes it; the heads are kept.
class AnsweringPeer {
 public:
  using Answer = std::function<std::string(std::size_t number, const std::string& head)>;
  explicit AnsweringPeer(Answer answer);
  ~AnsweringPeer();
  AnsweringPeer(const AnsweringPeer&) = delete;
  AnsweringPeer& operator=(const AnsweringPeer&) = delete;

  std::uint16_t Port() const { return listener_.Port(); }
  std::string Url(const std::string& path) const;
  std::vector<std::string> Heads() const;

 private:
  void Serve(const Answer& answer);

  testservice::TcpListener listener_;
  mutable std::mutex lock_;
  std::vector<std::string> heads_;
  std::thread thread_;
};

// A socket of the layer under test, connected to 127.0.0.1:port; -1 when that failed.
SocketHandle ConnectTo(std::uint16_t port);

// A port on which nothing listens (it was free a moment ago).
std::uint16_t UnusedPort();

// The peer receives until the other side closes; gives everything it received.
std::string ReceiveUntilClosed(testservice::TcpConnection& connection);
