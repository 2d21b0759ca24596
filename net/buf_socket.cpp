/*
 * Keeps a ring of bytes read from a socket so that callers can take them one at a time, a line at
 * a time or in blocks. BufSocketCreate allocates the record and its ring zeroed, so the reader
 * starts empty. BufSocketFill is the only place that receives. GetChar and Read call it only when
 * the ring is empty, and ReadLine builds on GetChar. Every path keeps writePos equal to (readPos +
 * count) % size. BufSocketFree releases the memory and, depending on its flag, closes the socket
 * or hands it back.
 */
#include "net/buf_socket.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

BufSocket* BufSocketCreate(SocketHandle socket, std::uint32_t size) {
  // A size of 0 is refused because size is the modulus of every position update.
  if (socket == platform::kInvalidSocket || size == 0) return nullptr;
  // calloc leaves count, readPos and writePos at 0, which is an empty ring.
  auto* reader = static_cast<BufSocket*>(std::calloc(1, sizeof(BufSocket)));
  if (reader == nullptr) return nullptr;
  reader->buffer = static_cast<unsigned char*>(std::calloc(size, 1));
  if (reader->buffer == nullptr) {
    std::free(reader);
    return nullptr;
  }
  reader->sock = socket;
  reader->size = size;
  return reader;
}

SocketHandle BufSocketFree(BufSocket* reader, int close) {
  if (reader == nullptr) return platform::kInvalidSocket;
  const SocketHandle socket = reader->sock;
  std::free(reader->buffer);
  std::free(reader);
  if (!close) return socket;
  SocketClose(socket, 0);
  return platform::kInvalidSocket;
}

int BufSocketFill(BufSocket* reader, std::uint32_t timeout) {
  // The receive goes to a scratch buffer and is then copied in two parts, which handles the wrap.
  // For example, with size 8, writePos 6 and 4 bytes received, 2 bytes land at 6..7 and 2 at 0..1,
  // and writePos becomes (6 + 4) % 8 = 2.
  const std::uint32_t room = reader->size - reader->count;
  auto* scratch = static_cast<unsigned char*>(std::malloc(room + 1));
  if (scratch == nullptr) return -1;
  const int received =
      SocketRecvTimeout(reader->sock, reinterpret_cast<char*>(scratch), static_cast<int>(room), timeout);
  if (received > 0) {
    const auto length = static_cast<std::uint32_t>(received);
    const std::uint32_t first = std::min(length, reader->size - reader->writePos);
    std::memcpy(reader->buffer + reader->writePos, scratch, first);
    std::memcpy(reader->buffer, scratch + first, length - first);
    reader->writePos = (reader->writePos + length) % reader->size;
    reader->count += length;
  }
  std::free(scratch);
  return received;
}

int BufSocketGetChar(BufSocket* reader, std::uint32_t timeout) {
  // The ring is refilled only when it is empty; an orderly close (0) and an error (-1) both give
  // kNoByte.
  if (reader->count == 0 && BufSocketFill(reader, timeout) < 1) return kNoByte;
  const int byte = reader->buffer[reader->readPos];
  reader->readPos = (reader->readPos + 1) % reader->size;
  --reader->count;
  return byte;
}

int BufSocketReadLine(BufSocket* reader, char* buffer, int bufferSize, int* incomplete, std::uint32_t timeout) {
  *incomplete = 1;
  if (bufferSize < 2) {
    // A one-byte buffer still gets its terminating zero; a zero-sized buffer is not touched.
    if (bufferSize == 1) buffer[0] = '\0';
    return 0;
  }
  int stored = 0;
  // If the buffer fills before a line feed arrives, the loop ends with incomplete still set to 1.
  while (stored < bufferSize - 1) {
    const int byte = BufSocketGetChar(reader, timeout);
    if (byte == kNoByte) {
      buffer[stored] = '\0';
      *incomplete = -1;
      return -1;
    }
    if (byte == '\n') {
      // Drops a carriage return that comes just before the line feed.
      if (stored > 0 && buffer[stored - 1] == '\r') --stored;
      *incomplete = 0;
      break;
    }
    buffer[stored++] = static_cast<char>(byte);
  }
  buffer[stored] = '\0';
  return 0;
}

int BufSocketRead(BufSocket* reader, char* buffer, int wanted, std::uint32_t timeout) {
  if (wanted < 1) return 0;
  if (reader->count == 0 && BufSocketFill(reader, timeout) < 1) return 0;
  const std::uint32_t length = std::min(reader->count, static_cast<std::uint32_t>(wanted));
  // The copy is split at the end of the ring, in the same way as in BufSocketFill.
  const std::uint32_t first = std::min(length, reader->size - reader->readPos);
  std::memcpy(buffer, reader->buffer + reader->readPos, first);
  std::memcpy(buffer + first, reader->buffer, length - first);
  reader->readPos = (reader->readPos + length) % reader->size;
  reader->count -= length;
  return static_cast<int>(length);
}
