// Creating, connecting and closing sockets, and resolving host names.
#include <cstring>

#include "net/socket_error.h"

namespace {

// The longest wait for each round of draining in a graceful close.
constexpr std::uint32_t kCloseDrainWait = 4000;

// Returns 0 on success, otherwise what FailWithPlatformError gives.
int CloseHandle(SocketHandle socket) { return platform::SocketCloseHandle(socket) == 0 ? 0 : FailWithPlatformError(); }

}  // namespace

std::uint16_t NetworkOrder16(std::uint16_t value) {
  // The high byte goes first in memory whatever the host order: 8080 (0x1F90) is stored as 0x1F,
  // 0x90.
  const unsigned char bytes[2] = {static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value & 0xFF)};
  std::uint16_t result;
  std::memcpy(&result, bytes, sizeof result);
  return result;
}

SocketHandle SocketCreate(int family, int type, int protocol) {
  const SocketHandle socket = platform::SocketOpen(family, type, protocol);
  if (socket == platform::kInvalidSocket) return FailWithPlatformError();
  // When the option fails, the new socket is closed and the invalid handle is returned, so nothing
  // stays open.
  if (platform::SocketEnableReuseAddress(socket) != 0) {
    FailWithPlatformError();
    platform::SocketCloseHandle(socket);
    return platform::kInvalidSocket;
  }
  return socket;
}

int SocketSetReuseAddr(SocketHandle socket) {
  return platform::SocketEnableReuseAddress(socket) == 0 ? 0 : FailWithPlatformError();
}

// A hard close closes at once. Otherwise the send side is shut and incoming data is read until
// recv returns 0 or less, waiting on the event each round, before both sides are shut.
int SocketClose(SocketHandle socket, int hard) {
  if (hard) return CloseHandle(socket);
  platform::SocketShutdown(socket, 1);
  platform::SocketEvent event = platform::SocketEventCreate();
  char scratch[256];
  int received = 0;
  do {
    // Without an event, recv is called directly with no wait.
    if (event != nullptr) {
      platform::SocketEventSelect(socket, event, platform::kEventRead | platform::kEventClose);
      platform::SocketEventWait(event, kCloseDrainWait);
      platform::SocketEventSelect(socket, event, 0);
    }
    std::memset(scratch, 0, sizeof scratch);
    received = SocketRecv(socket, scratch, sizeof scratch);
  } while (received > 0);
  if (event != nullptr) platform::SocketEventClose(event);
  platform::SocketShutdown(socket, 2);
  return CloseHandle(socket);
}

namespace {

// Waits for the connect under way; 0 when it stands.
int AwaitConnect(SocketHandle socket, platform::SocketEvent event, std::uint32_t timeout) {
  // Any wait result other than 1 counts as failure.
  if (platform::SocketEventWait(event, timeout) != 1) return FailWithPlatformError();
  platform::NetworkEvents seen;
  if (platform::SocketEventEnumerate(socket, event, seen) != 0) return FailWithPlatformError();
  // A refused or failed connect shows up only in the enumerated events, not in the wait result.
  if (seen.connectError != 0) return FailWithSocketError(seen.connectError);
  return 0;
}

}  // namespace

int SocketConnectTimeout(SocketHandle socket, const platform::SocketAddressIn* address, int length,
                         std::uint32_t timeout) {
  platform::SocketEvent event = platform::SocketEventCreate();
  if (event == nullptr) return FailWithPlatformError();
  if (platform::SocketEventSelect(socket, event, platform::kEventConnect) != 0) {
    // The code is saved before the event is closed, so the close cannot overwrite it.
    const int code = platform::SocketPlatformError();
    platform::SocketEventClose(event);
    return FailWithSocketError(code);
  }
  int result = 0;
  // An immediate success leaves the result 0; only would-block means the connect is still under
  // way and must be awaited.
  if (platform::SocketConnectStart(socket, address, length) != 0) {
    if (platform::SocketPlatformError() == platform::kSocketErrorWouldBlock) {
      result = AwaitConnect(socket, event, timeout);
    } else {
      result = FailWithPlatformError();
    }
  }
  // The socket is deselected before the event closes, so it no longer signals a closed event.
  platform::SocketEventSelect(socket, event, 0);
  platform::SocketEventClose(event);
  return result;
}

std::uint32_t SocketResolve(const char* host, int worker) {
  // A dotted literal needs no lookup. Otherwise the worker-thread lookup is tried when asked for,
  // and the plain lookup runs if it fails or is not asked for.
  const std::uint32_t dotted = platform::SocketDottedAddress(host);
  if (dotted != platform::kNoAddress) return dotted;
  std::uint32_t address = platform::kNoAddress;
  if (worker && platform::SocketLookupHostOnThread(host, address)) return address;
  return platform::SocketLookupHost(host);
}

int SocketConnectHost(SocketHandle socket, const char* host, std::uint16_t port, std::uint32_t timeout, int worker) {
  platform::SocketAddressIn address;
  address.port = NetworkOrder16(port);
  address.address = SocketResolve(host, worker);
  // An unresolvable host fails here, before any connect is attempted.
  if (address.address == platform::kNoAddress) return FailWithPlatformError();
  return SocketConnectTimeout(socket, &address, sizeof address, timeout);
}
