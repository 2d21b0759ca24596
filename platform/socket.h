#pragma once
// IPv4 stream sockets with readiness waits: Winsock event selection on Windows, poll elsewhere.
// Every error number is Winsock's, in both builds.
#include <cstdint>

namespace platform {

using SocketHandle = std::intptr_t;
constexpr SocketHandle kInvalidSocket = -1;

constexpr int kAddressFamilyInet = 2;  // AF_INET
constexpr int kSocketTypeStream = 1;   // SOCK_STREAM

constexpr int kSocketErrorInterrupted = 10004;      // WSAEINTR
constexpr int kSocketErrorInvalid = 10022;          // WSAEINVAL
constexpr int kSocketErrorWouldBlock = 10035;       // WSAEWOULDBLOCK
constexpr int kSocketErrorNotSocket = 10038;        // WSAENOTSOCK
constexpr int kSocketErrorAddressInUse = 10048;     // WSAEADDRINUSE
constexpr int kSocketErrorNetUnreachable = 10051;   // WSAENETUNREACH
constexpr int kSocketErrorAborted = 10053;          // WSAECONNABORTED
constexpr int kSocketErrorReset = 10054;            // WSAECONNRESET
constexpr int kSocketErrorNoBuffers = 10055;        // WSAENOBUFS
constexpr int kSocketErrorNotConnected = 10057;     // WSAENOTCONN
constexpr int kSocketErrorShutDown = 10058;         // WSAESHUTDOWN
constexpr int kSocketErrorTimedOut = 10060;         // WSAETIMEDOUT
constexpr int kSocketErrorRefused = 10061;          // WSAECONNREFUSED
constexpr int kSocketErrorHostUnreachable = 10065;  // WSAEHOSTUNREACH
constexpr int kSocketErrorSystem = 10107;           // WSASYSCALLFAILURE
constexpr int kSocketErrorHostNotFound = 11001;     // WSAHOST_NOT_FOUND
constexpr int kSocketErrorTryAgain = 11002;         // WSATRY_AGAIN

constexpr std::uint32_t kNoAddress = 0xFFFFFFFF;  // INADDR_NONE

// The IPv4 address record (sockaddr_in): port and address in network order.
struct SocketAddressIn {
  std::uint16_t family = kAddressFamilyInet;
  std::uint16_t port = 0;
  std::uint32_t address = 0;
  unsigned char zero[8] = {};
};

// Network events (Winsock's FD_ bits) and their error codes.
enum : unsigned { kEventRead = 1, kEventWrite = 2, kEventConnect = 16, kEventClose = 32 };
struct NetworkEvents {
  unsigned occurred = 0;
  int readError = 0;
  int writeError = 0;
  int connectError = 0;
  int closeError = 0;
};

// The calling thread's last socket error (WSAGetLastError / WSASetLastError).
int SocketPlatformError();
void SetSocketPlatformError(int code);

// A socket for overlapped use (WSASocketA); kInvalidSocket on failure.
SocketHandle SocketOpen(int family, int type, int protocol);
// SO_REUSEADDR on: 0, or -1.
int SocketEnableReuseAddress(SocketHandle socket);
// closesocket: 0, or -1.
int SocketCloseHandle(SocketHandle socket);
// how: 1 for sending (SD_SEND), 2 for both (SD_BOTH); 0, or -1.
int SocketShutdown(SocketHandle socket, int how);
// connect: 0 connected, or -1 (10035 while a connect on a non-blocking socket goes on).
int SocketConnectStart(SocketHandle socket, const SocketAddressIn* address, int length);
// One receive or send: the byte count, or -1.
int SocketReceive(SocketHandle socket, char* buffer, int length);
int SocketTransmit(SocketHandle socket, const char* buffer, int length);

// inet_addr: the address of dotted text, or kNoAddress.
std::uint32_t SocketDottedAddress(const char* text);
// gethostbyname: the first address of the host, or kNoAddress.
std::uint32_t SocketLookupHost(const char* host);
// The same look-up on a thread of its own, waited for; false when that cannot be done here.
bool SocketLookupHostOnThread(const char* host, std::uint32_t& address);

// An event object for readiness waits, alive for one call. Null when it cannot be created
// (the error is in SocketPlatformError).
using SocketEvent = void*;
SocketEvent SocketEventCreate();
void SocketEventClose(SocketEvent event);
// WSAEventSelect: the events that signal `event`; 0 deselects. 0, or -1.
int SocketEventSelect(SocketHandle socket, SocketEvent event, unsigned events);
// 1 signalled, 0 when the time ran out (error 10060), -1 on failure.
int SocketEventWait(SocketEvent event, std::uint32_t milliseconds);
// WSAEnumNetworkEvents: the selected events that occurred. 0, or -1.
int SocketEventEnumerate(SocketHandle socket, SocketEvent event, NetworkEvents& events);

}  // namespace platform
