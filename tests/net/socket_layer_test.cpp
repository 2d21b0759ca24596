// The socket layer against loopback peers: waits under time-outs, the error slot, name
// resolution and closing.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "net/sockets.h"
#include "tests/net/test_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Expected addresses come from the same dotted-text conversion, so they compare like for like with
// what SocketResolve returns.
std::uint32_t Dotted(const char* text) { return platform::SocketDottedAddress(text); }

// Receive may return fewer bytes than asked, so the peer loops until it has all five.
// ReceiveUntilClosed keeps the connection open until this side closes it.
TEST(SocketLayer, SendsAndReceivesThroughAConnection) {
  std::promise<std::string> heard;
  TestPeer peer([&](testservice::TcpConnection& connection) {
    char request[5] = {};
    int got = 0;
    while (got < 5) got += connection.Receive(request + got, 5 - got);
    heard.set_value(std::string(request, 5));
    connection.SendAll("pong!", 5);
    ReceiveUntilClosed(connection);
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  EXPECT_EQ(SocketSendAll(socket, "ping!", 5, 2000), 5);
  EXPECT_EQ(heard.get_future().get(), "ping!");
  char answer[16] = {};
  EXPECT_EQ(SocketRecvTimeout(socket, answer, sizeof answer, 2000), 5);
  EXPECT_STREQ(answer, "pong!");
  SocketClose(socket, 1);
}

// After the 10 pending bytes are read, the next receive returns -1 for the close, not 0.
TEST(SocketLayer, PendingBytesComeBeforeTheCloseThatFollowsThem) {
  std::promise<void> closed;
  TestPeer peer([&](testservice::TcpConnection& connection) {
    connection.SendAll("last words", 10);
    connection.Close();
    closed.set_value();
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  closed.get_future().wait();  // data and close are both pending before the wait starts
  char buffer[64] = {};
  EXPECT_EQ(SocketRecvTimeout(socket, buffer, sizeof buffer, 2000), 10);
  EXPECT_STREQ(buffer, "last words");
  EXPECT_EQ(SocketRecvTimeout(socket, buffer, sizeof buffer, 2000), -1);  // only the close is left
  SocketClose(socket, 1);
}

// The slot is cleared first, so only this receive can have put the time-out code there. The peer
// keeps the connection open and silent until done is set.
TEST(SocketLayer, ReceiveWithoutDataTimesOutWithTheTimeOutCode) {
  std::promise<void> done;
  TestPeer peer([&](testservice::TcpConnection&) { done.get_future().wait(); });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  SocketSetLastError(0);
  char buffer[8];
  EXPECT_EQ(SocketRecvTimeout(socket, buffer, sizeof buffer, 200), -1);
  EXPECT_EQ(SocketGetLastError(), platform::kSocketErrorTimedOut);
  done.set_value();
  SocketClose(socket, 1);
}

// Sixty-four MiB is more than the socket buffers of both sides can take in while the peer never
// reads. So the send stalls and returns a partial count after 300 ms.
TEST(SocketLayer, SendToAPeerThatNeverReadsStopsShortWithTheTimeOutCode) {
  std::promise<void> done;
  TestPeer peer([&](testservice::TcpConnection&) { done.get_future().wait(); });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  const std::vector<char> flood(64 << 20, 'x');
  SocketSetLastError(0);
  const int sent = SocketSendAll(socket, flood.data(), static_cast<int>(flood.size()), 300);
  EXPECT_GT(sent, 0);
  EXPECT_LT(sent, static_cast<int>(flood.size()));
  EXPECT_EQ(SocketGetLastError(), platform::kSocketErrorTimedOut);
  done.set_value();
  SocketClose(socket, 1);
}

// Floods the socket under `timeout` on a thread of its own: the bytes sent, or nothing when the
// send did not end within a minute (the peer then gives up, which ends the send too).
std::optional<int> FloodAndWait(SocketHandle socket, std::uint32_t timeout, std::promise<void>& release) {
  const std::vector<char> flood(64 << 20, 'x');
  // The lambda refers to flood by reference. The get() below waits for the send to end before
  // flood goes away.
  std::future<int> sending = std::async(
      std::launch::async, [&] { return SocketSendAll(socket, flood.data(), static_cast<int>(flood.size()), timeout); });
  const bool ended = sending.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
  // The peer is released whether or not the send ended. That lets the peer's thread end and, in
  // the stuck case, lets the send end too.
  release.set_value();
  const int sent = sending.get();
  return ended ? std::optional(sent) : std::nullopt;
}

// Six bytes from the peer sit unread on this socket during the whole flood. The send must still
// report a time-out after 300 ms.
TEST(SocketLayer, SendTimesOutWhileUnreadDataWaits) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  TestPeer peer([&](testservice::TcpConnection& connection) {
    connection.SendAll("unread", 6);  // waits on our side through the whole send
    released.wait_for(std::chrono::minutes(2));
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  SocketSetLastError(0);
  const std::optional<int> sent = FloodAndWait(socket, 300, release);
  ASSERT_TRUE(sent.has_value()) << "the send never timed out";
  EXPECT_GT(*sent, 0);
  EXPECT_EQ(SocketGetLastError(), platform::kSocketErrorTimedOut);
  SocketClose(socket, 1);
}

// The peer shuts down its sending and never reads. The send must end with an error code of its
// own, neither a time-out nor would-block.
TEST(SocketLayer, SendToAPeerThatClosedIsNoTimeOut) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  TestPeer peer([&](testservice::TcpConnection& connection) {
    connection.ShutdownSending();  // closes its side and never reads
    released.wait_for(std::chrono::minutes(2));
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  // The platform's own error is set to time-out beforehand, so the slot must get the code of this
  // failure, not that earlier value.
  platform::SetSocketPlatformError(platform::kSocketErrorTimedOut);  // a stale code of an earlier wait
  SocketSetLastError(0);
  const std::optional<int> sent = FloodAndWait(socket, 60000, release);
  ASSERT_TRUE(sent.has_value()) << "the send never ended";
  EXPECT_NE(SocketGetLastError(), 0);
  EXPECT_NE(SocketGetLastError(), platform::kSocketErrorTimedOut);
  EXPECT_NE(SocketGetLastError(), platform::kSocketErrorWouldBlock);
  SocketClose(socket, 1);
}

// A length of zero or less returns 0, even with an invalid handle.
TEST(SocketLayer, SendAllOfNothingSendsNothing) {
  EXPECT_EQ(SocketSendAll(platform::kInvalidSocket, "x", 0, 100), 0);
  EXPECT_EQ(SocketSendAll(platform::kInvalidSocket, "x", -5, 100), 0);
}

// Nothing listens on UnusedPort on loopback, so the connect fails at once with the refused code.
TEST(SocketLayer, RefusedConnectFailsWithTheRefusedCode) {
  const SocketHandle socket = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  ASSERT_NE(socket, platform::kInvalidSocket);
  SocketSetLastError(0);
  EXPECT_EQ(SocketConnectHost(socket, "127.0.0.1", UnusedPort(), 3000, 1), -1);
  EXPECT_EQ(SocketGetLastError(), platform::kSocketErrorRefused);
  SocketClose(socket, 1);
}

TEST(SocketLayer, UnknownHostFailsBeforeConnecting) {
  const SocketHandle socket = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  ASSERT_NE(socket, platform::kInvalidSocket);
  SocketSetLastError(0);
  // The name cannot be resolved, so the call returns -1 with some non-zero code in the slot.
  EXPECT_EQ(SocketConnectHost(socket, "peer..test", 80, 3000, 1), -1);
  EXPECT_NE(SocketGetLastError(), 0);
  SocketClose(socket, 1);
}

// Single transfers return the negated code directly, e.g. a receive on an unconnected socket gives
// -kSocketErrorNotConnected.
TEST(SocketLayer, FailuresOfSingleTransfersGiveMinusTheCode) {
  const SocketHandle socket = SocketCreate(platform::kAddressFamilyInet, platform::kSocketTypeStream, 0);
  ASSERT_NE(socket, platform::kInvalidSocket);
  char buffer[4];
  EXPECT_EQ(SocketRecv(socket, buffer, sizeof buffer), -platform::kSocketErrorNotConnected);
  EXPECT_LT(SocketSend(socket, "abc", 3), 0);
  SocketClose(socket, 1);
}

// A failing setting call returns -1 and leaves its code in the slot.
TEST(SocketLayer, ReuseOnAClosedSocketFailsWithItsCode) {
  SocketSetLastError(0);
  EXPECT_EQ(SocketSetReuseAddr(platform::kInvalidSocket), -1);
  EXPECT_EQ(SocketGetLastError(), platform::kSocketErrorNotSocket);
}

TEST(SocketLayer, FailedCloseRecordsItsCode) {
  SocketSetLastError(0);
  // A failing close returns -1 and also leaves its code in the slot.
  EXPECT_EQ(SocketClose(platform::kInvalidSocket, 1), -1);
  EXPECT_EQ(SocketGetLastError(), platform::kSocketErrorNotSocket);
}

// SocketSetLastError returns the value it stores, and the slot is the global g_nSocketLastError,
// which can be read directly.
TEST(SocketLayer, LastErrorSlotKeepsWhatIsSet) {
  EXPECT_EQ(SocketSetLastError(10054), 10054);
  EXPECT_EQ(SocketGetLastError(), 10054);
  EXPECT_EQ(g_nSocketLastError.load(), 10054);
}

struct ResolveCase {
  const char* host;
  int worker;
  std::uint32_t expected;
};

// Each host is resolved with worker 0 and with worker 1, and both must give the same address.
TEST(SocketLayer, ResolvesDottedTextAndNames) {
  const ResolveCase cases[] = {
      {"10.0.0.1", 0, Dotted("10.0.0.1")},     {"10.0.0.1", 1, Dotted("10.0.0.1")},
      {"localhost", 0, Dotted("127.0.0.1")},   {"localhost", 1, Dotted("127.0.0.1")},
      {"peer..test", 0, platform::kNoAddress},  // a name no resolver can find
      {"peer..test", 1, platform::kNoAddress},
  };
  for (const ResolveCase& c : cases) {
    EXPECT_EQ(SocketResolve(c.host, c.worker), c.expected) << c.host << " worker " << c.worker;
  }
}

// In memory, the high byte 0x1F comes first and the low byte 0x90 second, whatever the host's own
// byte order.
TEST(SocketLayer, NetworkOrderPutsTheHighByteFirst) {
  const std::uint16_t value = NetworkOrder16(0x1F90);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
  EXPECT_EQ(bytes[0], 0x1F);
  EXPECT_EQ(bytes[1], 0x90);
}

// A close with 0 ends this side's sending, so the peer's read sees the end and then the peer
// answers. The close must return 0 well before the 4-second wait shown in the next test.
TEST(SocketLayer, GracefulCloseEndsSendingAndReturnsWhenThePeerCloses) {
  std::promise<std::string> heard;
  TestPeer peer([&](testservice::TcpConnection& connection) {
    heard.set_value(ReceiveUntilClosed(connection));  // the peer sees the end of our sending
    connection.SendAll("bye", 3);
  });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  SocketSendAll(socket, "hello", 5, 1000);
  const auto started = Clock::now();
  EXPECT_EQ(SocketClose(socket, 0), 0);
  EXPECT_EQ(heard.get_future().get(), "hello");
  EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(3500));
}

// The peer never closes, so the close returns 0 after one wait of about four seconds; 3900 ms is
// the lower bound checked.
TEST(SocketLayer, GracefulCloseOfAPeerThatNeverClosesEndsAfterOneWait) {
  std::promise<void> done;
  TestPeer peer([&](testservice::TcpConnection&) { done.get_future().wait(); });
  const SocketHandle socket = ConnectTo(peer.Port());
  ASSERT_NE(socket, platform::kInvalidSocket);
  const auto started = Clock::now();
  EXPECT_EQ(SocketClose(socket, 0), 0);
  EXPECT_GE(Clock::now() - started, std::chrono::milliseconds(3900));
  done.set_value();
}

}  // namespace
