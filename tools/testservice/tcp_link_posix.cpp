/*
 * Implements the loopback TCP classes with POSIX sockets, keeping descriptors in the intptr_t
 * fields with -1 meaning none. Sockets are opened close-on-exec so child processes do not inherit
 * them. recv, send and accept are retried when a signal interrupts them. TcpListener::Close may
 * run on another thread to end a blocked Accept.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "tools/testservice/tcp_link.h"

namespace testservice {

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
  if (this != &other) {
    Close();
    socket_ = other.socket_;
    other.socket_ = -1;
  }
  return *this;
}

int TcpConnection::Receive(char* buffer, int length) {
  for (;;) {
    const ssize_t received = recv(static_cast<int>(socket_), buffer, static_cast<size_t>(length), 0);
    if (received >= 0) return static_cast<int>(received);
    if (errno != EINTR) return -1;
  }
}

bool TcpConnection::SendAll(const void* data, std::size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE.
    const ssize_t sent = send(static_cast<int>(socket_), bytes, length, MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    // A send of zero bytes counts as failure so that the loop cannot spin.
    if (sent <= 0) return false;
    bytes += sent;
    length -= static_cast<std::size_t>(sent);
  }
  return true;
}

void TcpConnection::ShutdownSending() { shutdown(static_cast<int>(socket_), SHUT_WR); }

void TcpConnection::Abort() {
  if (socket_ == -1) return;
  // Linger on with a zero timeout makes close reset the connection at once.
  const linger hard{1, 0};
  setsockopt(static_cast<int>(socket_), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  Close();
}

void TcpConnection::Close() {
  if (socket_ != -1) close(static_cast<int>(socket_));
  socket_ = -1;
}

bool TcpListener::Listen(std::uint16_t port) {
  Close();
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const int on = 1;
  // Lets a fixed port be bound again while earlier connections are still in TIME_WAIT.
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // getsockname reads back the port the system picked when port 0 was asked for.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return false;
  }
  socket_ = fd;
  port_ = ntohs(address.sin_port);
  return true;
}

TcpConnection TcpListener::Accept() {
  for (;;) {
    const int fd = accept4(static_cast<int>(socket_), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) return TcpConnection(fd);
    // ECONNABORTED means a client left before it was accepted. Other errors, such as those after
    // Close, give an invalid connection.
    if (errno != EINTR && errno != ECONNABORTED) return TcpConnection();
  }
}

void TcpListener::Close() {
  // exchange ensures that only one caller, on any thread, closes the descriptor.
  const std::intptr_t socket = socket_.exchange(-1);
  if (socket == -1) return;
  shutdown(static_cast<int>(socket), SHUT_RDWR);  // wakes a thread waiting in accept
  close(static_cast<int>(socket));
}

}  // namespace testservice
