// Sockets on Windows: Winsock 2 with event selection.
#include <winsock2.h>
#include <windows.h>

#include "platform/socket.h"

namespace platform {
namespace {

// Winsock is started once for the process; start-up may start it too (it counts).
struct WinsockStarted {
  WinsockStarted() {
    WSADATA data;
    // g_winsock runs this during static initialization, so WSAStartup for version 2.2 happens
    // before main.
    WSAStartup(MAKEWORD(2, 2), &data);
  }
};
const WinsockStarted g_winsock;

// The assert lets SocketConnectStart pass a SocketAddressIn to WSAConnect as a sockaddr.
static_assert(sizeof(SocketAddressIn) == sizeof(sockaddr_in));

SOCKET AsSocket(SocketHandle socket) { return static_cast<SOCKET>(socket); }

std::uint32_t FirstAddressOf(const char* host) {
  const hostent* entry = gethostbyname(host);
  // A failed lookup or an empty address list gives kNoAddress.
  if (entry == nullptr || entry->h_addr_list == nullptr || entry->h_addr_list[0] == nullptr) return kNoAddress;
  in_addr address;
  CopyMemory(&address, entry->h_addr_list[0], sizeof address);
  // The first address goes to dotted text and back through inet_addr, which gives the 32-bit
  // address in network byte order.
  return inet_addr(inet_ntoa(address));
}

// The address travels back as the thread's exit code, which SocketLookupHostOnThread reads.
DWORD WINAPI LookupThread(LPVOID host) { return FirstAddressOf(static_cast<const char*>(host)); }

}  // namespace

int SocketPlatformError() { return WSAGetLastError(); }

void SetSocketPlatformError(int code) { WSASetLastError(code); }

SocketHandle SocketOpen(int family, int type, int protocol) {
  // The socket is created with the overlapped flag, but every call here passes null overlapped
  // structures.
  const SOCKET socket = WSASocketA(family, type, protocol, nullptr, 0, WSA_FLAG_OVERLAPPED);
  if (socket == INVALID_SOCKET) return kInvalidSocket;
  return static_cast<SocketHandle>(socket);
}

int SocketEnableReuseAddress(SocketHandle socket) {
  const int on = 1;
  const int result =
      setsockopt(AsSocket(socket), SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&on), sizeof on);
  // Returns 0 or -1; SocketPlatformError gives the cause.
  return result == 0 ? 0 : -1;
}

int SocketCloseHandle(SocketHandle socket) { return closesocket(AsSocket(socket)) == 0 ? 0 : -1; }

int SocketShutdown(SocketHandle socket, int how) {
  // A how of 1 stops sending only; any other value, 0 included, stops both directions.
  return shutdown(AsSocket(socket), how == 1 ? SD_SEND : SD_BOTH) == 0 ? 0 : -1;
}

int SocketConnectStart(SocketHandle socket, const SocketAddressIn* address, int length) {
  const int result = WSAConnect(AsSocket(socket), reinterpret_cast<const sockaddr*>(address), length, nullptr, nullptr,
                                nullptr, nullptr);
  return result == 0 ? 0 : -1;
}

int SocketReceive(SocketHandle socket, char* buffer, int length) {
  WSABUF piece{static_cast<ULONG>(length), buffer};
  DWORD received = 0;
  DWORD flags = 0;
  // Gives the bytes received, or -1 on error; 0 means the peer closed the connection.
  if (WSARecv(AsSocket(socket), &piece, 1, &received, &flags, nullptr, nullptr) != 0) return -1;
  return static_cast<int>(received);
}

int SocketTransmit(SocketHandle socket, const char* buffer, int length) {
  WSABUF piece{static_cast<ULONG>(length), const_cast<char*>(buffer)};
  DWORD sent = 0;
  if (WSASend(AsSocket(socket), &piece, 1, &sent, 0, nullptr, nullptr) != 0) return -1;
  return static_cast<int>(sent);
}

std::uint32_t SocketDottedAddress(const char* text) { return inet_addr(text); }

std::uint32_t SocketLookupHost(const char* host) { return FirstAddressOf(host); }

// Returns false, with no lookup made on a thread, outside the NT platform, when the thread cannot
// start, or when its exit code cannot be read.
bool SocketLookupHostOnThread(const char* host, std::uint32_t& address) {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!GetVersionExA(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return false;
  HANDLE thread = CreateThread(nullptr, 0, LookupThread, const_cast<char*>(host), 0, nullptr);
  if (thread == nullptr) return false;
  // The infinite wait keeps host alive and unchanged for as long as the thread reads it.
  WaitForSingleObject(thread, INFINITE);
  DWORD exitCode = 0;
  const bool read = GetExitCodeThread(thread, &exitCode) != 0;
  CloseHandle(thread);
  if (!read) return false;
  address = exitCode;
  if (address == kNoAddress) WSASetLastError(WSAHOST_NOT_FOUND);  // the thread's own code is lost with it
  return true;
}

SocketEvent SocketEventCreate() {
  // The event resets itself automatically and starts unsignaled.
  HANDLE event = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (event == nullptr) WSASetLastError(static_cast<int>(GetLastError()));
  return event;
}

void SocketEventClose(SocketEvent event) { CloseHandle(event); }

int SocketEventSelect(SocketHandle socket, SocketEvent event, unsigned events) {
  // A mask of zero passes a null event, which stops event selection for the socket.
  return WSAEventSelect(AsSocket(socket), events == 0 ? nullptr : event, static_cast<long>(events)) == 0 ? 0 : -1;
}

int SocketEventWait(SocketEvent event, std::uint32_t milliseconds) {
  // The wait is alertable. Returns 1 when signaled, 0 with WSAETIMEDOUT on timeout, and -1
  // otherwise; an I/O completion sets WSAEINTR.
  const DWORD waited = WSAWaitForMultipleEvents(1, &event, TRUE, milliseconds, TRUE);
  if (waited == WSA_WAIT_EVENT_0) return 1;
  if (waited == WSA_WAIT_TIMEOUT) {
    WSASetLastError(WSAETIMEDOUT);
    return 0;
  }
  if (waited == WSA_WAIT_IO_COMPLETION) WSASetLastError(WSAEINTR);
  return -1;
}

int SocketEventEnumerate(SocketHandle socket, SocketEvent event, NetworkEvents& events) {
  WSANETWORKEVENTS seen{};
  // Passing the event makes the call reset it while it reads the recorded events. The per-event
  // error codes are then copied out.
  if (WSAEnumNetworkEvents(AsSocket(socket), event, &seen) != 0) return -1;
  events.occurred = static_cast<unsigned>(seen.lNetworkEvents);
  events.readError = seen.iErrorCode[FD_READ_BIT];
  events.writeError = seen.iErrorCode[FD_WRITE_BIT];
  events.connectError = seen.iErrorCode[FD_CONNECT_BIT];
  events.closeError = seen.iErrorCode[FD_CLOSE_BIT];
  return 0;
}

}  // namespace platform
