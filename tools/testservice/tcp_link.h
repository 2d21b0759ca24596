#pragma once
// Loopback TCP for the test service and for in-process test peers: a listener on 127.0.0.1
// and blocking connections.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace testservice {

class TcpConnection {
 public:
  TcpConnection() = default;
  explicit TcpConnection(std::intptr_t socket) : socket_(socket) {}
  ~TcpConnection() { Close(); }
  TcpConnection(TcpConnection&& other) noexcept : socket_(other.socket_) { other.socket_ = -1; }
  TcpConnection& operator=(TcpConnection&& other) noexcept;
  TcpConnection(const TcpConnection&) = delete;
  TcpConnection& operator=(const TcpConnection&) = delete;

  bool Valid() const { return socket_ != -1; }
  // Bytes received, 0 when the peer closed, -1 on failure.
  int Receive(char* buffer, int length);
  bool SendAll(const void* data, std::size_t length);
  void ShutdownSending();
  // Closes at once with a reset instead of an orderly close.
  void Abort();
  void Close();

 private:
  std::intptr_t socket_ = -1;
};

class TcpListener {
 public:
  TcpListener() = default;
  ~TcpListener() { Close(); }
  TcpListener(const TcpListener&) = delete;
  TcpListener& operator=(const TcpListener&) = delete;

  // Listens on 127.0.0.1:port; port 0 takes any free one.
  bool Listen(std::uint16_t port);
  std::uint16_t Port() const { return port_; }
  // Waits for the next connection; an invalid one once the listener is closed.
  TcpConnection Accept();
  // May come from another thread, and wakes the one waiting in Accept.
  void Close();

 private:
  std::atomic<std::intptr_t> socket_{-1};
  std::uint16_t port_ = 0;
};

}  // namespace testservice
