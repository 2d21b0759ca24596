// SOCKS replies, read byte by byte.
#include <cstdlib>
#include <cstring>

#include "net/socks.h"

namespace {

constexpr int kSocks4Granted = 90;

// Reads `length` bytes; false when one could not be had.
bool ReadBytes(BufSocket* reader, unsigned char* out, int length, std::uint32_t timeout) {
  // Stops at the first missing byte; the bytes before it stay written.
  for (int i = 0; i < length; ++i) {
    const int byte = BufSocketGetChar(reader, timeout);
    if (byte == kNoByte) return false;
    out[i] = static_cast<unsigned char>(byte);
  }
  return true;
}

bool ReadPort(BufSocket* reader, std::uint16_t& port, std::uint32_t timeout) {
  unsigned char bytes[2];
  if (!ReadBytes(reader, bytes, 2, timeout)) return false;
  // Big-endian to host order: bytes 0x1F 0x90 give 8080.
  port = static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
  return true;
}

int ReadSocks4Reply(BufSocket* reader, SocksReply* reply, std::uint32_t timeout) {
  unsigned char head[2];
  unsigned char address[4];
  if (!ReadBytes(reader, head, 2, timeout)) return -1;
  reply->version = head[0];
  reply->status = head[1];
  // Fields are filled as their bytes arrive, so a failure leaves the earlier ones set.
  if (!ReadPort(reader, reply->port, timeout) || !ReadBytes(reader, address, 4, timeout)) return -1;
  // The four address bytes are kept as sent, in network order.
  std::memcpy(&reply->address, address, 4);
  return 0;
}

int ReadShortReply(BufSocket* reader, SocksReply* reply, std::uint32_t timeout) {
  unsigned char head[2];
  if (!ReadBytes(reader, head, 2, timeout)) return -1;
  reply->version = head[0];
  reply->status = head[1];
  return 0;
}

// The bound address of a SOCKS 5 reply into a zero-ended heap block (type 3 keeps its length byte).
int ReadSocks5Address(BufSocket* reader, SocksReply* reply, std::uint32_t timeout) {
  int length = 0;
  int lengthByte = 0;
  if (reply->addressType == 1) length = 4;
  if (reply->addressType == 4) length = 16;
  // Only types 1, 3 and 4 get a length; any other type allocates a single zero byte and reads
  // nothing.
  if (reply->addressType == 3) {
    lengthByte = BufSocketGetChar(reader, timeout);
    if (lengthByte == kNoByte) return -1;
    length = 1 + lengthByte;
  }
  // The extra zeroed byte ends the block. Type 3 with the name "proxy" gives seven bytes: 5, the
  // five letters, then the zero.
  reply->addressBytes = static_cast<unsigned char*>(std::calloc(static_cast<std::size_t>(length) + 1, 1));
  if (reply->addressBytes == nullptr) return -1;
  // On a failed read the block stays in the reply for the caller to free.
  if (reply->addressType != 3) return ReadBytes(reader, reply->addressBytes, length, timeout) ? 0 : -1;
  reply->addressBytes[0] = static_cast<unsigned char>(lengthByte);
  return ReadBytes(reader, reply->addressBytes + 1, lengthByte, timeout) ? 0 : -1;
}

int ReadSocks5Reply(BufSocket* reader, SocksReply* reply, std::uint32_t timeout) {
  unsigned char head[4];
  if (!ReadBytes(reader, head, 4, timeout)) return -1;
  reply->version = head[0];
  reply->status = head[1];
  reply->reserved = head[2];
  reply->addressType = head[3];
  // A refused request ends after the head: address and port are not read, and addressBytes stays
  // null.
  if (reply->status != 0) return 0;
  if (ReadSocks5Address(reader, reply, timeout) != 0) return -1;
  return ReadPort(reader, reply->port, timeout) ? 0 : -1;
}

}  // namespace

// The record is zeroed first, so addressBytes is null unless a SOCKS 5 reply allocated it. An
// unknown kind reads nothing and gives 0.
int SocksReadReply(BufSocket* reader, SocksReply* reply, int kind, std::uint32_t timeout) {
  *reply = SocksReply{};
  switch (kind) {
    case kSocks4Reply:
    case kSocks4aReply:
      return ReadSocks4Reply(reader, reply, timeout);
    case kSocks5MethodReply:
    case kSocks5UserPasswordReply:
      return ReadShortReply(reader, reply, timeout);
    case kSocks5Reply:
      return ReadSocks5Reply(reader, reply, timeout);
    default:
      return 0;
  }
}

int SocksReplyOk(const SocksReply* reply, int kind) {
  switch (kind) {
    case kSocks4Reply:
    case kSocks4aReply:
      return reply->status == kSocks4Granted;
    case kSocks5MethodReply:
      // Any chosen method up to 3 counts as accepted.
      return reply->status <= 3;
    case kSocks5UserPasswordReply:
    case kSocks5Reply:
      return reply->status == 0;
    default:
      return 0;
  }
}
