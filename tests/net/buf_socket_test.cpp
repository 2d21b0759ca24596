// The buffered reader: lines, bytes and blocks out of its ring, against loopback peers.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "net/buf_socket.h"
#include "tests/net/test_peer.h"

namespace {

// The wait passed to every read, fill and get-char call in this file.
constexpr std::uint32_t kReadWait = 2000;

// A reader on a connection whose peer sends `bytes` and then closes.
class SentBytes {
 public:
  // The peer lambda captures the bytes by value, so they outlive the constructor's argument. The
  // reader wraps the connected socket with a ring of ringSize bytes.
  SentBytes(const std::string& bytes, std::uint32_t ringSize)
      : peer_([bytes](testservice::TcpConnection& connection) { connection.SendAll(bytes.data(), bytes.size()); }) {
    socket_ = ConnectTo(peer_.Port());
    reader_ = BufSocketCreate(socket_, ringSize);
  }
  ~SentBytes() {
    BufSocketFree(reader_, 0);
    SocketClose(socket_, 1);
  }
  BufSocket* Reader() const { return reader_; }

 private:
  TestPeer peer_;
  SocketHandle socket_;
  BufSocket* reader_;
};

// One expected line: its text, the incomplete flag, and the call's return value.
struct Line {
  std::string text;
  int incomplete;
  int result;
};

struct LineCase {
  const char* name;
  std::string sent;
  int bufferSize;
  std::vector<Line> lines;
};

// A buffer of 5 holds 4 characters plus the terminator. "0123456789\r\n" yields "0123" and "4567",
// each marked incomplete, then "89". "abcd" fills the buffer exactly, so it is still marked
// incomplete and is followed by an empty line. A carriage return is dropped only directly before
// the line feed, so "\r\r\n" gives "\r". A close returns -1 with whatever text arrived.
TEST(BufSocketReadLine, SplitsWhatArrivesIntoLines) {
  const std::string longLine = "0123456789";
  const LineCase cases[] = {
      {"status line", "HTTP/1.1 200 OK\r\n", 1025, {{"HTTP/1.1 200 OK", 0, 0}}},
      {"line feed alone", "\nrest\n", 1025, {{"", 0, 0}, {"rest", 0, 0}}},
      {"carriage return kept inside", "a\rb\n\r\r\n", 1025, {{"a\rb", 0, 0}, {"\r", 0, 0}}},
      {"longer than the buffer", longLine + "\r\n", 5, {{"0123", 1, 0}, {"4567", 1, 0}, {"89", 0, 0}}},
      {"exactly the buffer", "abcd\r\nnxt\n", 5, {{"abcd", 1, 0}, {"", 0, 0}, {"nxt", 0, 0}}},
      {"closed mid-line", "one\ntw", 1025, {{"one", 0, 0}, {"tw", -1, -1}}},
      {"closed before anything", "", 1025, {{"", -1, -1}}},
      {"buffer too small to store", "abc\n", 1, {{"", 1, 0}, {"", 1, 0}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    SentBytes connection(c.sent, 64);
    ASSERT_NE(connection.Reader(), nullptr);
    for (const Line& expected : c.lines) {
      // The buffer is prefilled with 'Z', so if the call failed to write a terminator, the
      // compared string would show trailing Z characters.
      std::vector<char> buffer(static_cast<std::size_t>(c.bufferSize), 'Z');
      // Preset to 99 to prove each call writes the flag.
      int incomplete = 99;
      EXPECT_EQ(BufSocketReadLine(connection.Reader(), buffer.data(), c.bufferSize, &incomplete, kReadWait),
                expected.result);
      EXPECT_EQ(std::string(buffer.data()), expected.text);
      EXPECT_EQ(incomplete, expected.incomplete);
    }
  }
}

// The peer holds the connection open until the test finishes. A read asking for 10240 bytes
// therefore gets only the 100 bytes of one receive and leaves the ring empty.
TEST(BufSocketRead, HandsOutOnlyWhatOneReceiveBrought) {
  std::promise<void> readerDone;
  TestPeer peer([&](testservice::TcpConnection& connection) {
    connection.SendAll(std::string(100, 'q').data(), 100);
    readerDone.get_future().wait();
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  BufSocket* reader = BufSocketCreate(socket, 10240);
  ASSERT_NE(reader, nullptr);
  std::vector<char> buffer(10240);
  EXPECT_EQ(BufSocketRead(reader, buffer.data(), 10240, kReadWait), 100);
  EXPECT_EQ(std::string(buffer.data(), 100), std::string(100, 'q'));
  EXPECT_EQ(reader->count, 0u);
  readerDone.set_value();
  BufSocketFree(reader, 0);
  SocketClose(socket, 1);
}

// In a ring of 8, reading 4 and then 2 leaves readPos at 6 and writePos at 6. The 5 new bytes
// wrap, giving writePos = (6 + 5) % 8 = 3.
TEST(BufSocketRead, ARingThatWrapsHandsItsBytesOutInOrder) {
  std::promise<void> firstTaken;
  TestPeer peer([&](testservice::TcpConnection& connection) {
    connection.SendAll("abcdef", 6);
    firstTaken.get_future().wait();
    connection.SendAll("ghijk", 5);
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  BufSocket* reader = BufSocketCreate(socket, 8);
  ASSERT_NE(reader, nullptr);
  char out[16] = {};
  ASSERT_EQ(BufSocketRead(reader, out, 4, kReadWait), 4);
  EXPECT_EQ(std::string(out, 4), "abcd");
  EXPECT_EQ(BufSocketRead(reader, out, 10, kReadWait), 2);  // what the ring holds, no new receive
  EXPECT_EQ(std::string(out, 2), "ef");
  EXPECT_EQ(reader->writePos, 6u);
  firstTaken.set_value();

  ASSERT_EQ(BufSocketFill(reader, kReadWait), 5);  // stored at 6, 7, 0, 1, 2
  EXPECT_EQ(reader->writePos, 3u);
  EXPECT_EQ(reader->writePos, (reader->readPos + reader->count) % reader->size);
  EXPECT_EQ(BufSocketRead(reader, out, 16, kReadWait), 5);
  EXPECT_EQ(std::string(out, 5), "ghijk");
  EXPECT_EQ(reader->count, 0u);
  BufSocketFree(reader, 0);
  SocketClose(socket, 1);
}

// A ring of 3 must refill mid-stream. Byte values come back as 0 to 255, so 0xFF stays distinct
// from kNoByte. After the close, get-char gives kNoByte and a read gives 0.
TEST(BufSocketGetChar, GivesEveryByteValueThenTheNoByteMark) {
  SentBytes connection(std::string("\x00\x7F\x80\xFF", 4), 3);  // more than the ring holds at once
  ASSERT_NE(connection.Reader(), nullptr);
  for (int expected : {0x00, 0x7F, 0x80, 0xFF}) EXPECT_EQ(BufSocketGetChar(connection.Reader(), kReadWait), expected);
  EXPECT_EQ(BufSocketGetChar(connection.Reader(), kReadWait), kNoByte);
  EXPECT_EQ(BufSocketRead(connection.Reader(), std::vector<char>(4).data(), 4, kReadWait), 0);
}

// An invalid socket or a ring size of 0 yields no reader. A valid reader starts with a zeroed ring
// and a count of 0.
TEST(BufSocket, CreateRefusesNoSocketAndAnEmptyRing) {
  EXPECT_EQ(BufSocketCreate(platform::kInvalidSocket, 10240), nullptr);
  const SocketHandle socket = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  EXPECT_EQ(BufSocketCreate(socket, 0), nullptr);
  BufSocket* reader = BufSocketCreate(socket, 16);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(reader->sock, socket);
  EXPECT_EQ(reader->size, 16u);
  EXPECT_EQ(reader->count, 0u);
  EXPECT_EQ(std::vector<unsigned char>(reader->buffer, reader->buffer + 16), std::vector<unsigned char>(16, 0));
  EXPECT_EQ(BufSocketFree(reader, 0), socket);  // still open: it can still be closed once
  EXPECT_EQ(SocketClose(socket, 1), 0);
}

// "done" is sent before the reader exists. Freeing with flag 1 closes the socket and returns
// kInvalidSocket, so the peer receives "done" and then sees the close.
TEST(BufSocket, FreeWithTheCloseFlagClosesTheSocketGracefully) {
  std::promise<std::string> heard;
  TestPeer peer([&](testservice::TcpConnection& connection) { heard.set_value(ReceiveUntilClosed(connection)); });
  const SocketHandle socket = ConnectTo(peer.Port());
  SocketSendAll(socket, "done", 4, kReadWait);
  BufSocket* reader = BufSocketCreate(socket, 16);
  ASSERT_NE(reader, nullptr);
  EXPECT_EQ(BufSocketFree(reader, 1), platform::kInvalidSocket);
  EXPECT_EQ(heard.get_future().get(), "done");
}

}  // namespace
