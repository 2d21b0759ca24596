#pragma once
// Stream sockets whose every wait runs under a time-out in milliseconds. Every function
// returns a number and never throws; failures leave their code in g_nSocketLastError.
#include <atomic>
#include <cstdint>

#include "platform/socket.h"

using platform::SocketHandle;

// The last socket error of any thread (Winsock's numbers); 0 at start.
extern std::atomic<int> g_nSocketLastError;

int SocketGetLastError();
int SocketSetLastError(int code);

// A socket with SO_REUSEADDR on, or -1.
SocketHandle SocketCreate(int family, int type, int protocol);
int SocketSetReuseAddr(SocketHandle socket);
// Hard: closes at once. Graceful: ends sending, drains what the peer still sends, then closes.
int SocketClose(SocketHandle socket, int hard);

// One receive or send: the byte count (0 for an orderly close), or minus the error code.
int SocketRecv(SocketHandle socket, char* buffer, int length);
int SocketSend(SocketHandle socket, const char* buffer, int length);
// One receive or send after waiting for the socket to be ready: the byte count, or -1.
int SocketRecvTimeout(SocketHandle socket, char* buffer, int length, std::uint32_t timeout);
int SocketSendTimeout(SocketHandle socket, const char* buffer, int length, std::uint32_t timeout);
// Sends until everything went out or a send failed: the bytes sent.
int SocketSendAll(SocketHandle socket, const char* buffer, int length, std::uint32_t timeout);

int SocketConnectTimeout(SocketHandle socket, const platform::SocketAddressIn* address, int length,
                         std::uint32_t timeout);
// The IPv4 address (network order) of dotted text or a host name, or INADDR_NONE. With
// `worker` set, the look-up runs on a thread of its own where the system has that.
std::uint32_t SocketResolve(const char* host, int worker);
int SocketConnectHost(SocketHandle socket, const char* host, std::uint16_t port, std::uint32_t timeout, int worker);

// A 16-bit number in network byte order.
std::uint16_t NetworkOrder16(std::uint16_t value);
