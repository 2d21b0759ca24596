// Sockets on Linux: readiness waits by poll, errors reported with Winsock's numbers.
// An event object is the socket and event set last selected, and what the last wait saw.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <new>

#include "platform/socket.h"

namespace platform {
namespace {

// The last error of this thread, read back by SocketPlatformError. Failures set it, but successful
// calls leave it as it was.
thread_local int t_lastError = 0;

// The fd is -1 until the first select. Seen holds the revents of the last wait that woke, and both
// select and enumerate clear it.
struct PollEvent {
  int fd = -1;
  unsigned selected = 0;
  short seen = 0;
};

// Several errno values share one Winsock number, and anything unlisted becomes kSocketErrorSystem.
// EINPROGRESS reads as would-block, so a non-blocking connect that has started looks as it does on
// Winsock.
int WinsockError(int error) {
  switch (error) {
    case 0:
      return 0;
    case EINTR:
      return kSocketErrorInterrupted;
    case EINVAL:
      return kSocketErrorInvalid;
    case EAGAIN:
      return kSocketErrorWouldBlock;
    case EINPROGRESS:
      return kSocketErrorWouldBlock;
    case EBADF:
      return kSocketErrorNotSocket;
    case ENOTSOCK:
      return kSocketErrorNotSocket;
    case EADDRINUSE:
      return kSocketErrorAddressInUse;
    case ENETUNREACH:
      return kSocketErrorNetUnreachable;
    case ECONNABORTED:
      return kSocketErrorAborted;
    case ECONNRESET:
      return kSocketErrorReset;
    case EPIPE:
      return kSocketErrorReset;
    case ENOBUFS:
      return kSocketErrorNoBuffers;
    case ENOMEM:
      return kSocketErrorNoBuffers;
    case ENOTCONN:
      return kSocketErrorNotConnected;
    case ESHUTDOWN:
      return kSocketErrorShutDown;
    case ETIMEDOUT:
      return kSocketErrorTimedOut;
    case ECONNREFUSED:
      return kSocketErrorRefused;
    case EHOSTUNREACH:
      return kSocketErrorHostUnreachable;
    default:
      return kSocketErrorSystem;
  }
}

// Must run straight after the failing call, before anything else can change errno.
int Fail() {
  t_lastError = WinsockError(errno);
  return -1;
}

// SO_ERROR reads and clears the socket's pending error. If getsockopt itself fails, its own errno
// is mapped instead.
int PendingError(int fd) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
  return WinsockError(error);
}

// A failed FIONREAD counts as no bytes waiting.
bool BytesWaiting(int fd) {
  int waiting = 0;
  return ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0;
}

short PollEventsFor(unsigned selected) {
  short events = 0;
  // Only a wait for data wakes on data: a wait for the close or for room to send must not.
  if (selected & kEventRead) events |= POLLIN;
  // POLLRDHUP lets a wait for the close wake on the peer's half-close. POLLERR and POLLHUP are
  // reported by poll even when they are not asked for.
  if (selected & (kEventRead | kEventClose)) events |= POLLRDHUP;
  if (selected & (kEventWrite | kEventConnect)) events |= POLLOUT;
  return events;
}

// Winsock's view of a stream: data and the peer's close are separate events, a reset is a
// close with its error, and a connect ends with its own error code.
NetworkEvents EventsOf(const PollEvent& event) {
  // Example: with Read|Close selected, when the peer sent data and then closed, seen holds
  // POLLIN|POLLRDHUP. Closed is true and bytes are waiting, so both Close and Read are reported.
  // Once the data is read, only Close is.
  NetworkEvents events;
  const short seen = event.seen;
  const bool failed = (seen & POLLERR) != 0;
  const bool closed = failed || (seen & (POLLHUP | POLLRDHUP)) != 0;
  // A connect ends when the socket becomes writable or fails, and it is reported alone. Other
  // selected events wait for a later enumerate.
  if ((event.selected & kEventConnect) && (seen & (POLLOUT | POLLERR | POLLHUP))) {
    events.occurred |= kEventConnect;
    events.connectError = PendingError(event.fd);
    return events;
  }
  if ((event.selected & kEventClose) && closed) {
    events.occurred |= kEventClose;
    if (failed) events.closeError = PendingError(event.fd);
  }
  if ((event.selected & kEventRead) && (seen & POLLIN) && (!closed || BytesWaiting(event.fd))) {
    events.occurred |= kEventRead;
  }
  if ((event.selected & kEventWrite) && (seen & POLLOUT)) events.occurred |= kEventWrite;
  return events;
}

}  // namespace

int SocketPlatformError() { return t_lastError; }

void SetSocketPlatformError(int code) { t_lastError = code; }

SocketHandle SocketOpen(int family, int type, int protocol) {
  // SOCK_CLOEXEC keeps the descriptor out of programs started by exec.
  const int fd = socket(family, type | SOCK_CLOEXEC, protocol);
  if (fd < 0) return Fail();
  return fd;
}

int SocketEnableReuseAddress(SocketHandle socket) {
  const int on = 1;
  if (setsockopt(static_cast<int>(socket), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) return Fail();
  return 0;
}

int SocketCloseHandle(SocketHandle socket) { return close(static_cast<int>(socket)) == 0 ? 0 : Fail(); }

int SocketShutdown(SocketHandle socket, int how) {
  // how 1 (send) maps to SHUT_WR, and every other value shuts both directions.
  return shutdown(static_cast<int>(socket), how == 1 ? SHUT_WR : SHUT_RDWR) == 0 ? 0 : Fail();
}

int SocketConnectStart(SocketHandle socket, const SocketAddressIn* address, int length) {
  if (address == nullptr || length < static_cast<int>(sizeof(sockaddr_in))) {
    t_lastError = kSocketErrorInvalid;
    return -1;
  }
  sockaddr_in target{};
  target.sin_family = AF_INET;
  // The port and address are copied unchanged, so they must already be in network byte order.
  target.sin_port = address->port;
  target.sin_addr.s_addr = address->address;
  if (connect(static_cast<int>(socket), reinterpret_cast<const sockaddr*>(&target), sizeof target) != 0) return Fail();
  return 0;
}

int SocketReceive(SocketHandle socket, char* buffer, int length) {
  // With no data, recv fails with EAGAIN, which is reported as would-block. A result of 0 means
  // the peer closed.
  const ssize_t received = recv(static_cast<int>(socket), buffer, static_cast<size_t>(length), MSG_DONTWAIT);
  return received < 0 ? Fail() : static_cast<int>(received);
}

int SocketTransmit(SocketHandle socket, const char* buffer, int length) {
  // MSG_NOSIGNAL turns a write to a closed peer into EPIPE, reported as a reset, instead of a
  // SIGPIPE.
  const ssize_t sent = send(static_cast<int>(socket), buffer, static_cast<size_t>(length), MSG_NOSIGNAL | MSG_DONTWAIT);
  return sent < 0 ? Fail() : static_cast<int>(sent);
}

std::uint32_t SocketDottedAddress(const char* text) { return inet_addr(text); }

std::uint32_t SocketLookupHost(const char* host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int status = getaddrinfo(host, nullptr, &hints, &found);
  if (status != 0 || found == nullptr) {
    t_lastError = status == EAI_AGAIN ? kSocketErrorTryAgain : kSocketErrorHostNotFound;
    return kNoAddress;
  }
  // Only the first IPv4 result is used.
  const std::uint32_t address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  freeaddrinfo(found);
  return address;
}

// No lookup is ever done on a thread: the call returns false and leaves the output untouched.
bool SocketLookupHostOnThread(const char*, std::uint32_t&) { return false; }

SocketEvent SocketEventCreate() {
  // On allocation failure the result is null and the error is kSocketErrorNoBuffers.
  auto* event = new (std::nothrow) PollEvent;
  if (event == nullptr) t_lastError = kSocketErrorNoBuffers;
  return event;
}

void SocketEventClose(SocketEvent event) { delete static_cast<PollEvent*>(event); }

// Event selection leaves a socket non-blocking: transfers never wait here (MSG_DONTWAIT), and
// a socket selected for a connect is made non-blocking so that connect returns at once.
int SocketEventSelect(SocketHandle socket, SocketEvent event, unsigned events) {
  auto* selection = static_cast<PollEvent*>(event);
  const int fd = static_cast<int>(socket);
  if (fd < 0) {
    t_lastError = kSocketErrorNotSocket;
    return -1;
  }
  int nonBlocking = 1;
  if ((events & kEventConnect) && ioctl(fd, FIONBIO, &nonBlocking) != 0) return Fail();
  selection->fd = fd;
  selection->selected = events;
  // Clearing seen keeps a wait made for the previous selection from being reported for the new
  // one.
  selection->seen = 0;
  return 0;
}

int SocketEventWait(SocketEvent event, std::uint32_t milliseconds) {
  auto* wait = static_cast<PollEvent*>(event);
  pollfd entry{wait->fd, PollEventsFor(wait->selected), 0};
  // Values above INT_MAX, such as 0xFFFFFFFF, become -1, which waits without limit.
  const int timeout = milliseconds > 0x7FFFFFFFu ? -1 : static_cast<int>(milliseconds);
  const int ready = poll(&entry, 1, timeout);
  if (ready < 0) return Fail();
  // A timeout returns 0 rather than -1 but still sets kSocketErrorTimedOut.
  if (ready == 0) {
    t_lastError = kSocketErrorTimedOut;
    return 0;
  }
  wait->seen = entry.revents;
  return 1;
}

int SocketEventEnumerate(SocketHandle socket, SocketEvent event, NetworkEvents& events) {
  auto* selection = static_cast<PollEvent*>(event);
  // Enumerating a socket other than the one last selected fails with kSocketErrorInvalid.
  if (selection->fd != static_cast<int>(socket)) {
    t_lastError = kSocketErrorInvalid;
    return -1;
  }
  events = EventsOf(*selection);
  // Clearing seen means each wait's events are reported only once.
  selection->seen = 0;
  return 0;
}

}  // namespace platform
