// SOCKS requests (SOCKS 4 and 4a; RFC 1928 and RFC 1929 for SOCKS 5), byte for byte.
#include <cstdlib>
#include <cstring>

#include "net/socks.h"

namespace {

constexpr int kMaxTextLength = 255;  // a SOCKS 5 length byte

// A null text has length 0, so every builder treats it as empty.
std::size_t TextLength(const char* text) { return text == nullptr ? 0 : std::strlen(text); }

// Bytes of the address of a SOCKS 5 request by its type, or -1 when it cannot be had.
int Socks5AddressLength(const SocksRequest& request) {
  if (request.addressBytes == nullptr) return -1;
  switch (request.addressType) {
    case 1:
      return 4;
    case 3:
      // Type 3 counts the length byte plus the name it announces: a first byte of 5 gives 6.
      return 1 + request.addressBytes[0];
    case 4:
      return 16;
    default:
      // Other types run up to the first zero byte, which is neither counted nor sent.
      return static_cast<int>(std::strlen(reinterpret_cast<const char*>(request.addressBytes)));
  }
}

// The message's length, or -1 when the record cannot make a well-formed message.
int MessageLength(const SocksRequest& request, int kind) {
  switch (kind) {
    case kSocks4Connect:
      // Version, command, two port bytes, four address bytes, the user and its zero byte: user
      // "bob" gives 12.
      return static_cast<int>(9 + TextLength(request.user));
    case kSocks4aConnect:
      // SOCKS 4a adds the host and its zero byte after the user's.
      return static_cast<int>(10 + TextLength(request.user) + TextLength(request.host));
    case kSocks5Methods:
      // The method count sits in command. A count above 0 with no method bytes fails, while a
      // count of 0 gives a two-byte message.
      return request.command > 0 && request.addressBytes == nullptr ? -1 : 2 + request.command;
    case kSocks5UserPassword:
      // Here port holds the password's length and command the user name's. Each text must be at
      // least that long, so the copies stay within the texts.
      if (request.port > kMaxTextLength) return -1;
      if (TextLength(request.user) < request.command || TextLength(request.host) < request.port) return -1;
      // Version, two length bytes, then the user name and the password.
      return 3 + request.command + request.port;
    default: {
      const int address = Socks5AddressLength(request);
      // Version, command, reserved byte, type and two port bytes make 6, plus the address.
      return address < 0 ? -1 : 6 + address;
    }
  }
}

// Writes the high byte first, so a host-order port goes out in network order.
unsigned char* PutPort(unsigned char* out, std::uint16_t port) {
  *out++ = static_cast<unsigned char>(port >> 8);
  *out++ = static_cast<unsigned char>(port & 0xFF);
  return out;
}

unsigned char* PutBytes(unsigned char* out, const void* bytes, std::size_t length) {
  // The copy is skipped for length 0, so a null source with no bytes never reaches memcpy.
  if (length > 0) std::memcpy(out, bytes, length);
  return out + length;
}

// Zero-ended text, the zero included.
unsigned char* PutText(unsigned char* out, const char* text) {
  out = PutBytes(out, text, TextLength(text));
  *out++ = 0;
  return out;
}

void BuildMessage(const SocksRequest& request, int kind, unsigned char* out) {
  *out++ = request.version;
  switch (kind) {
    case kSocks4Connect:
    case kSocks4aConnect: {
      *out++ = request.command;
      out = PutPort(out, request.port);
      const unsigned char placeholder[4] = {0, 0, 0, 1};  // SOCKS 4a: the proxy resolves the host
      // SOCKS 4 copies the address as stored, already in network order.
      out = kind == kSocks4Connect ? PutBytes(out, &request.address, 4) : PutBytes(out, placeholder, 4);
      out = PutText(out, request.user);
      // The last writes need not advance out, since MessageLength sized the buffer.
      if (kind == kSocks4aConnect) PutText(out, request.host);
      break;
    }
    case kSocks5Methods:
      *out++ = request.command;
      PutBytes(out, request.addressBytes, request.command);
      break;
    case kSocks5UserPassword:
      *out++ = request.command;
      out = PutBytes(out, request.user, request.command);
      *out++ = static_cast<unsigned char>(request.port);
      PutBytes(out, request.host, request.port);
      break;
    default:
      *out++ = request.command;
      *out++ = 0;
      *out++ = request.addressType;
      // Recomputed here; SocksSendRequest has already returned on a -1 length, so the cast is of a
      // non-negative count.
      out = PutBytes(out, request.addressBytes, static_cast<std::size_t>(Socks5AddressLength(request)));
      PutPort(out, request.port);
      break;
  }
}

}  // namespace

int SocksSendRequest(SocketHandle socket, const SocksRequest* request, int kind, std::uint32_t timeout) {
  if (socket == platform::kInvalidSocket) return -1;
  if (kind < kSocks4Connect || kind > kSocks5Request) return 0;
  const int length = MessageLength(*request, kind);
  if (length < 0) return -1;
  // One extra zeroed byte is allocated past the message. The message then goes out in one
  // SocketSendAll and is freed on the only path after this.
  auto* message = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
  if (message == nullptr) return -1;
  BuildMessage(*request, kind, message);
  const int sent = SocketSendAll(socket, reinterpret_cast<const char*>(message), length, timeout);
  std::free(message);
  // A short send, including one cut off by a failed wait, gives -1.
  return sent == length ? 0 : -1;
}

int Socks4Request(SocketHandle socket, std::uint8_t command, std::uint16_t port, std::uint32_t address,
                  const char* user, std::uint32_t timeout) {
  SocksRequest request{};
  request.version = 4;
  request.command = command;
  request.port = port;
  request.address = address;
  request.user = user;
  return SocksSendRequest(socket, &request, kSocks4Connect, timeout);
}

int Socks4aRequest(SocketHandle socket, std::uint8_t command, std::uint16_t port, const char* host, const char* user,
                   std::uint32_t timeout) {
  SocksRequest request{};
  request.version = 4;
  request.command = command;
  request.port = port;
  request.user = user;
  request.host = host;
  return SocksSendRequest(socket, &request, kSocks4aConnect, timeout);
}

int Socks5MethodRequest(SocketHandle socket, std::uint8_t count, const unsigned char* methods, std::uint32_t timeout) {
  SocksRequest request{};
  request.version = 5;
  request.command = count;
  request.addressBytes = methods;
  return SocksSendRequest(socket, &request, kSocks5Methods, timeout);
}

int Socks5AuthRequest(SocketHandle socket, const char* user, const char* password, std::uint32_t timeout) {
  const std::size_t userLength = TextLength(user);
  const std::size_t passwordLength = TextLength(password);
  // Checked before the narrowing casts below: a 300-byte user name would otherwise be sent with
  // length 44.
  if (userLength > kMaxTextLength || passwordLength > kMaxTextLength) return -1;
  SocksRequest request{};
  // Version 1 is that of the RFC 1929 username and password exchange, not of SOCKS.
  request.version = 1;
  request.command = static_cast<std::uint8_t>(userLength);
  request.port = static_cast<std::uint16_t>(passwordLength);
  request.user = user;
  request.host = password;
  return SocksSendRequest(socket, &request, kSocks5UserPassword, timeout);
}

int Socks5ConnectRequest(SocketHandle socket, std::uint8_t command, std::uint8_t addressType,
                         const unsigned char* address, std::uint16_t port, std::uint32_t timeout) {
  SocksRequest request{};
  request.version = 5;
  request.command = command;
  request.addressType = addressType;
  request.addressBytes = address;
  // The port stays in host order here; PutPort writes it big-endian.
  request.port = port;
  return SocksSendRequest(socket, &request, kSocks5Request, timeout);
}
