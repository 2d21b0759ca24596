#pragma once
// A buffered reader over a socket: a ring of received bytes, handed out byte by byte, line by
// line or in blocks. The reader does not own the socket unless freed with the close flag.
#include <cstdint>

#include "net/sockets.h"

struct BufSocket {
  SocketHandle sock;
  std::uint32_t size;      // capacity of the ring
  unsigned char* buffer;   // the ring
  std::uint32_t count;     // bytes held and not yet handed out
  std::uint32_t readPos;   // next byte to hand out
  std::uint32_t writePos;  // where the next received byte goes: (readPos + count) % size
};

constexpr int kNoByte = 256;

// Null for socket -1, a size of 0 or no memory.
BufSocket* BufSocketCreate(SocketHandle socket, std::uint32_t size);
// Close flag 0: gives the socket back open. Otherwise closes it gracefully and gives -1.
SocketHandle BufSocketFree(BufSocket* reader, int close);
// One receive into the ring's free room: the bytes added, 0 for an orderly close, or -1.
int BufSocketFill(BufSocket* reader, std::uint32_t timeout);
// A byte 0..255, or kNoByte when none could be had.
int BufSocketGetChar(BufSocket* reader, std::uint32_t timeout);
// Reads one line without its line feed (and a carriage return just before it) into `buffer`,
// always ended by a zero byte. `incomplete`: 0 for a whole line, 1 when the buffer filled
// first (the rest comes with the next call), -1 when a byte could not be had (result -1).
int BufSocketReadLine(BufSocket* reader, char* buffer, int bufferSize, int* incomplete, std::uint32_t timeout);
// Hands out what the ring holds, up to `wanted` bytes, after at most one receive when it is
// empty: the bytes copied, 0 when none could be had.
int BufSocketRead(BufSocket* reader, char* buffer, int wanted, std::uint32_t timeout);
