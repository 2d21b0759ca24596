#pragma once
// The client side of the SOCKS 4, 4a and 5 handshakes: requests built and sent whole, replies
// read byte by byte through the buffered reader.
#include <cstdint>

#include "net/buf_socket.h"

// Message kinds.
enum : int {
  kSocks4Connect = 1,
  kSocks4aConnect = 2,
  kSocks5Methods = 3,
  kSocks5UserPassword = 4,
  kSocks5Request = 5,
  kSocks4Reply = 33,
  kSocks4aReply = 34,
  kSocks5MethodReply = 35,
  kSocks5UserPasswordReply = 36,
  kSocks5Reply = 37,
};

struct SocksRequest {
  std::uint8_t version;
  std::uint8_t command;               // methods: their number; user name and password: the name's length
  std::uint16_t port;                 // host order; user name and password: the password's length
  std::uint8_t addressType;           // SOCKS 5 request
  std::uint32_t address;              // SOCKS 4: network order
  const unsigned char* addressBytes;  // methods: the method bytes; SOCKS 5 request: the address
  const char* user;
  const char* host;  // SOCKS 4a: the host name; user name and password: the password
};

struct SocksReply {
  std::uint8_t version;
  std::uint8_t status;  // method reply: the chosen method
  std::uint8_t reserved;
  std::uint8_t addressType;
  std::uint16_t port;           // host order
  std::uint32_t address;        // SOCKS 4 replies: network order
  unsigned char* addressBytes;  // SOCKS 5 reply: a heap copy ended by a zero byte; the caller frees it
};

// 0 when the whole message went out; -1 for socket -1, no memory, a text longer than its
// length byte allows, or a failed send. A kind outside 1..5 sends nothing and gives 0.
int SocksSendRequest(SocketHandle socket, const SocksRequest* request, int kind, std::uint32_t timeout);
// 0, or -1 when a byte could not be had or memory failed (the record is then partly filled).
int SocksReadReply(BufSocket* reader, SocksReply* reply, int kind, std::uint32_t timeout);
// 1 when the reply grants the request.
int SocksReplyOk(const SocksReply* reply, int kind);

int Socks4Request(SocketHandle socket, std::uint8_t command, std::uint16_t port, std::uint32_t address,
                  const char* user, std::uint32_t timeout);
int Socks4aRequest(SocketHandle socket, std::uint8_t command, std::uint16_t port, const char* host, const char* user,
                   std::uint32_t timeout);
int Socks5MethodRequest(SocketHandle socket, std::uint8_t count, const unsigned char* methods, std::uint32_t timeout);
// Null texts count as empty.
int Socks5AuthRequest(SocketHandle socket, const char* user, const char* password, std::uint32_t timeout);
// `address` by type: 1 four bytes, 3 a length byte and the name, 4 sixteen bytes, else up to a zero byte.
int Socks5ConnectRequest(SocketHandle socket, std::uint8_t command, std::uint8_t addressType,
                         const unsigned char* address, std::uint16_t port, std::uint32_t timeout);
