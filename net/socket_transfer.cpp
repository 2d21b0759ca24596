// Receiving and sending, each wait under a time-out.
#include "net/socket_error.h"
#include "platform/time.h"

namespace {

// Milliseconds to pause after a would-block result before waiting again.
constexpr std::uint32_t kWouldBlockPause = 100;
// The close event is in both masks, so a peer's close also ends a wait.
constexpr unsigned kReadable = platform::kEventRead | platform::kEventClose;
constexpr unsigned kWritable = platform::kEventWrite | platform::kEventClose;

// Records the platform's error of the step that failed, then closes the event: -1. The error
// is taken first, since the clean-up calls may reset it.
int GiveUp(platform::SocketEvent event) {
  const int code = platform::SocketPlatformError();
  platform::SocketEventClose(event);
  return FailWithSocketError(code);
}

// Like GiveUp, but it also clears the socket's event selection before closing the event.
int DeselectAndGiveUp(SocketHandle socket, platform::SocketEvent event) {
  const int code = platform::SocketPlatformError();
  platform::SocketEventSelect(socket, event, 0);
  platform::SocketEventClose(event);
  return FailWithSocketError(code);
}

// A send ended by the peer's close or a write error: that event's own code, since the
// platform's last error is still the one of an earlier step. A close without a code is a reset.
int EndOnEventError(SocketHandle socket, platform::SocketEvent event, int code) {
  platform::SocketEventSelect(socket, event, 0);
  platform::SocketEventClose(event);
  return FailWithSocketError(code != 0 ? code : platform::kSocketErrorReset);
}

}  // namespace

int SocketRecv(SocketHandle socket, char* buffer, int length) {
  const int received = platform::SocketReceive(socket, buffer, length);
  // A failure gives the platform's error negated, so a would-block comes back as minus its code
  // and callers can tell it from a byte count.
  return received >= 0 ? received : -platform::SocketPlatformError();
}

int SocketSend(SocketHandle socket, const char* buffer, int length) {
  const int sent = platform::SocketTransmit(socket, buffer, length);
  return sent >= 0 ? sent : -platform::SocketPlatformError();
}

int SocketRecvTimeout(SocketHandle socket, char* buffer, int length, std::uint32_t timeout) {
  platform::SocketEvent event = platform::SocketEventCreate();
  if (event == nullptr) return FailWithPlatformError();
  if (platform::SocketEventSelect(socket, event, kReadable) != 0) return GiveUp(event);
  for (;;) {
    // A time-out or failed wait leaves the loop and fails with the platform's last error. Each
    // wait gets the full time-out afresh, not what remains of it.
    if (platform::SocketEventWait(event, timeout) != 1) break;
    platform::NetworkEvents seen;
    if (platform::SocketEventEnumerate(socket, event, seen) != 0) return DeselectAndGiveUp(socket, event);
    // These are exact comparisons: a close reported together with readable data does not stop
    // here, so the receive below still takes the data.
    if (seen.occurred == platform::kEventClose) break;
    if (seen.occurred == platform::kEventRead && seen.readError != 0) break;
    // The selection is cleared before receiving and is set again only for a retry.
    platform::SocketEventSelect(socket, event, 0);
    const int received = SocketRecv(socket, buffer, length);
    if (received >= 0) {
      platform::SocketEventClose(event);
      return received;
    }
    if (-received != platform::kSocketErrorWouldBlock) {
      platform::SocketEventClose(event);
      return FailWithSocketError(-received);
    }
    // A would-block receive pauses, reselects read and close, and waits again.
    platform::SystemTime().Pause(kWouldBlockPause);
    if (platform::SocketEventSelect(socket, event, kReadable) != 0) return GiveUp(event);
  }
  return DeselectAndGiveUp(socket, event);
}

int SocketSendTimeout(SocketHandle socket, const char* buffer, int length, std::uint32_t timeout) {
  platform::SocketEvent event = platform::SocketEventCreate();
  if (event == nullptr) return FailWithPlatformError();
  // The send is tried at once; the event is waited on only after a would-block.
  int sent = SocketSend(socket, buffer, length);
  if (sent >= 0) {
    platform::SocketEventClose(event);
    return sent;
  }
  for (;;) {
    if (-sent != platform::kSocketErrorWouldBlock) {
      platform::SocketEventClose(event);
      return FailWithSocketError(-sent);
    }
    platform::SystemTime().Pause(kWouldBlockPause);
    if (platform::SocketEventSelect(socket, event, kWritable) != 0) return GiveUp(event);
    if (platform::SocketEventWait(event, timeout) != 1) return DeselectAndGiveUp(socket, event);
    platform::NetworkEvents seen;
    if (platform::SocketEventEnumerate(socket, event, seen) != 0) return DeselectAndGiveUp(socket, event);
    if (seen.occurred == platform::kEventClose) return EndOnEventError(socket, event, seen.closeError);
    if (seen.occurred == platform::kEventWrite && seen.writeError != 0) {
      return EndOnEventError(socket, event, seen.writeError);
    }
    platform::SocketEventSelect(socket, event, 0);
    sent = SocketSend(socket, buffer, length);
    if (sent >= 0) {
      platform::SocketEventClose(event);
      return sent;
    }
  }
}

int SocketSendAll(SocketHandle socket, const char* buffer, int length, std::uint32_t timeout) {
  int total = 0;
  while (total < length) {
    const int sent = SocketSendTimeout(socket, buffer + total, length - total, timeout);
    // A failed or zero send stops the loop, so the total may fall short of length, and callers
    // compare it with length. A length of 0 or less sends nothing and gives 0.
    if (sent <= 0) break;
    total += sent;
  }
  return total;
}
