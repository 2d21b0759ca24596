/*
 * Implements the loopback TCP classes with Winsock, storing each SOCKET in the intptr_t fields
 * with -1 meaning none. A file-level object starts Winsock 2.2 during static initialization. No
 * call is retried, so any error from recv, send or accept ends as a failure or an invalid
 * connection.
 */
#include <winsock2.h>

#include "tools/testservice/tcp_link.h"

namespace testservice {
namespace {

struct WinsockStarted {
  WinsockStarted() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
  }
};
const WinsockStarted g_winsock;

// SOCKET is unsigned, so -1 converts to the same value as INVALID_SOCKET.
SOCKET AsSocket(std::intptr_t socket) { return static_cast<SOCKET>(socket); }

}  // namespace

TcpConnection& TcpConnection::operator=(TcpConnection&& other) noexcept {
  if (this != &other) {
    Close();
    socket_ = other.socket_;
    other.socket_ = -1;
  }
  return *this;
}

int TcpConnection::Receive(char* buffer, int length) {
  const int received = recv(AsSocket(socket_), buffer, length, 0);
  return received == SOCKET_ERROR ? -1 : received;
}

bool TcpConnection::SendAll(const void* data, std::size_t length) {
  const char* bytes = static_cast<const char*>(data);
  while (length > 0) {
    // send takes an int length, so each piece is capped at 2^30 bytes; a 3 GiB buffer needs at
    // least three sends.
    const int piece = length > 0x40000000 ? 0x40000000 : static_cast<int>(length);
    const int sent = send(AsSocket(socket_), bytes, piece, 0);
    // A zero-byte send counts as failure so that the loop cannot spin.
    if (sent == SOCKET_ERROR || sent == 0) return false;
    bytes += sent;
    length -= static_cast<std::size_t>(sent);
  }
  return true;
}

void TcpConnection::ShutdownSending() { shutdown(AsSocket(socket_), SD_SEND); }

void TcpConnection::Abort() {
  if (socket_ == -1) return;
  // Linger on with a zero timeout makes closesocket reset the connection.
  const linger hard{1, 0};
  setsockopt(AsSocket(socket_), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&hard), sizeof hard);
  Close();
}

void TcpConnection::Close() {
  if (socket_ != -1) closesocket(AsSocket(socket_));
  socket_ = -1;
}

bool TcpListener::Listen(std::uint16_t port) {
  Close();
  const SOCKET socket = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket == INVALID_SOCKET) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  // getsockname reads back the port actually bound, so asking for port 0 yields the port the
  // system chose.
  if (bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(socket, 64) != 0 ||
      getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(socket);
    return false;
  }
  socket_ = static_cast<std::intptr_t>(socket);
  port_ = ntohs(address.sin_port);
  return true;
}

TcpConnection TcpListener::Accept() {
  const SOCKET socket = accept(AsSocket(socket_), nullptr, nullptr);
  if (socket == INVALID_SOCKET) return TcpConnection();
  return TcpConnection(static_cast<std::intptr_t>(socket));
}

void TcpListener::Close() {
  // exchange ensures that only one caller closes the handle. Closing it is what ends an Accept
  // blocked on another thread, which then returns an invalid connection.
  const std::intptr_t socket = socket_.exchange(-1);
  if (socket != -1) closesocket(AsSocket(socket));
}

}  // namespace testservice
