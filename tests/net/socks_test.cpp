// SOCKS messages byte for byte as a loopback peer receives them, and replies as it sends them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <future>
#include <string>
#include <tuple>

#include "net/socks.h"
#include "tests/net/test_peer.h"

namespace {

using Bytes = std::string;
constexpr std::uint32_t kRequestWait = 2000;

// With the count 2, the expected method request is 05 02 followed by these two bytes unchanged.
const unsigned char kMethods[] = {0, 2};
const unsigned char kIpv4[] = {127, 0, 0, 1};
// The leading 4 is the length of the four letters after it; the expected request repeats all five
// bytes.
const unsigned char kName[] = {4, 'h', 'o', 's', 't'};
const unsigned char kIpv6[] = {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
// For a type with no rule of its own, the expected request sends only "abc": the zero byte and 'z'
// never go out.
const unsigned char kOtherType[] = {'a', 'b', 'c', 0, 'z'};

// What the peer received from a socket on which `send` ran, and the result of `send`.
std::pair<int, Bytes> Sent(const std::function<int(SocketHandle)>& send) {
  // Declared before the peer so the peer is destroyed first; its destructor joins the thread whose
  // script sets this promise.
  std::promise<Bytes> heard;
  TestPeer peer([&](testservice::TcpConnection& connection) { heard.set_value(ReceiveUntilClosed(connection)); });
  const SocketHandle socket = ConnectTo(peer.Port());
  const int result = send(socket);
  // Closing ends the peer's receive loop, and the get below waits until then. A call that refused
  // to write leaves the peer an empty string.
  SocketClose(socket, 1);
  return {result, heard.get_future().get()};
}

struct RequestCase {
  const char* name;
  std::function<int(SocketHandle)> send;
  Bytes expected;
};

TEST(SocksRequest, MessagesAreBuiltByteForByte) {
  const std::uint32_t address = platform::SocketDottedAddress("10.1.2.3");
  const RequestCase cases[] = {
      {"SOCKS 4", [&](SocketHandle s) { return Socks4Request(s, 1, 8080, address, "u", kRequestWait); },
       Bytes("\x04\x01\x1F\x90\x0A\x01\x02\x03u\x00", 10)},
      {"SOCKS 4 without a user",
       [&](SocketHandle s) { return Socks4Request(s, 1, 80, address, nullptr, kRequestWait); },
       Bytes("\x04\x01\x00\x50\x0A\x01\x02\x03\x00", 9)},
      {"SOCKS 4a", [](SocketHandle s) { return Socks4aRequest(s, 1, 8080, "host", "u", kRequestWait); },
       Bytes("\x04\x01\x1F\x90\x00\x00\x00\x01u\x00host\x00", 15)},
      {"SOCKS 5 methods", [](SocketHandle s) { return Socks5MethodRequest(s, 2, kMethods, kRequestWait); },
       Bytes("\x05\x02\x00\x02", 4)},
      {"user name and password", [](SocketHandle s) { return Socks5AuthRequest(s, "user", "pw", kRequestWait); },
       Bytes("\x01\x04user\x02pw", 9)},
      {"null texts count as empty", [](SocketHandle s) { return Socks5AuthRequest(s, nullptr, nullptr, kRequestWait); },
       Bytes("\x01\x00\x00", 3)},
      {"SOCKS 5 IPv4", [](SocketHandle s) { return Socks5ConnectRequest(s, 1, 1, kIpv4, 80, kRequestWait); },
       Bytes("\x05\x01\x00\x01\x7F\x00\x00\x01\x00\x50", 10)},
      {"SOCKS 5 host name", [](SocketHandle s) { return Socks5ConnectRequest(s, 1, 3, kName, 80, kRequestWait); },
       Bytes("\x05\x01\x00\x03\x04host\x00\x50", 11)},
      {"SOCKS 5 IPv6", [](SocketHandle s) { return Socks5ConnectRequest(s, 1, 4, kIpv6, 443, kRequestWait); },
       Bytes("\x05\x01\x00\x04", 4) + Bytes(reinterpret_cast<const char*>(kIpv6), 16) + Bytes("\x01\xBB", 2)},
      {"SOCKS 5 other type: up to the zero byte",
       [](SocketHandle s) { return Socks5ConnectRequest(s, 1, 9, kOtherType, 80, kRequestWait); },
       Bytes("\x05\x01\x00\x09"
             "abc\x00\x50",
             9)},
  };
  for (const RequestCase& c : cases) {
    const auto [result, received] = Sent(c.send);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(received, c.expected) << c.name;
  }
}

TEST(SocksRequest, TextsLongerThanTheirLengthByteAreRefusedUnsent) {
  // 255 is the largest length one byte holds; 256 is one too many.
  const std::string longest(255, 'n');
  const std::string tooLong(256, 'n');
  auto [result, received] =
      Sent([&](SocketHandle s) { return Socks5AuthRequest(s, tooLong.c_str(), "pw", kRequestWait); });
  // Refused before writing, so the peer receives no byte at all.
  EXPECT_EQ(result, -1);
  EXPECT_EQ(received, "");
  std::tie(result, received) =
      Sent([&](SocketHandle s) { return Socks5AuthRequest(s, "user", tooLong.c_str(), kRequestWait); });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(received, "");
  std::tie(result, received) =
      Sent([&](SocketHandle s) { return Socks5AuthRequest(s, longest.c_str(), longest.c_str(), kRequestWait); });
  EXPECT_EQ(result, 0);
  // 01, length FF, 255 letters, length FF, 255 letters: 513 bytes.
  EXPECT_EQ(received, "\x01\xFF" + longest + "\xFF" + longest);
}

TEST(SocksRequest, UnknownKindSendsNothingAndNoSocketFails) {
  // Only the version is set; the test expects kind 6 to send nothing and still return 0.
  SocksRequest request{};
  request.version = 4;
  const auto [result, received] = Sent([&](SocketHandle s) { return SocksSendRequest(s, &request, 6, kRequestWait); });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(received, "");
  EXPECT_EQ(SocksSendRequest(platform::kInvalidSocket, &request, kSocks4Connect, kRequestWait), -1);
}

// Reads one reply of `kind` from a peer that sends `bytes` (and then `after`).
class ReplyFrom {
 public:
  // peer_ is declared before socket_ and reader_, so it listens before the body connects; the one
  // reply is read here.
  ReplyFrom(const Bytes& bytes, int kind)
      : peer_([bytes](testservice::TcpConnection& connection) { connection.SendAll(bytes.data(), bytes.size()); }) {
    socket_ = ConnectTo(peer_.Port());
    reader_ = BufSocketCreate(socket_, 64);
    result = SocksReadReply(reader_, &reply, kind, kRequestWait);
  }
  // reply starts zero-initialised, so free gets a null pointer when no address was copied; peer_
  // is destroyed after this body, joining its thread.
  ~ReplyFrom() {
    std::free(reply.addressBytes);
    BufSocketFree(reader_, 0);
    SocketClose(socket_, 1);
  }
  BufSocket* Reader() const { return reader_; }

  int result;
  SocksReply reply{};

 private:
  TestPeer peer_;
  SocketHandle socket_;
  BufSocket* reader_;
};

struct ReplyCase {
  const char* name;
  Bytes sent;
  int kind;
  int ok;
  int status;
  std::uint16_t port;
};

TEST(SocksReply, RepliesAreReadAndJudgedByKind) {
  // SOCKS 4 replies carry status 5A (90) when granted or 5B (91) when refused, and port 1F 90 =
  // 8080. Method replies count as ok only for 0 and 2. The refused SOCKS 5 case sends just its
  // four header bytes yet reads with result 0, and its port stays 0.
  const ReplyCase cases[] = {
      {"SOCKS 4 granted", Bytes("\x00\x5A\x1F\x90\x0A\x01\x02\x03", 8), kSocks4Reply, 1, 90, 8080},
      {"SOCKS 4 refused", Bytes("\x00\x5B\x00\x00\x00\x00\x00\x00", 8), kSocks4Reply, 0, 91, 0},
      {"SOCKS 4a granted", Bytes("\x00\x5A\x00\x50\x00\x00\x00\x00", 8), kSocks4aReply, 1, 90, 80},
      {"method: none", Bytes("\x05\x00", 2), kSocks5MethodReply, 1, 0, 0},
      {"method: user name and password", Bytes("\x05\x02", 2), kSocks5MethodReply, 1, 2, 0},
      {"method: private", Bytes("\x05\x04", 2), kSocks5MethodReply, 0, 4, 0},
      {"method: none acceptable", Bytes("\x05\xFF", 2), kSocks5MethodReply, 0, 255, 0},
      {"password accepted", Bytes("\x01\x00", 2), kSocks5UserPasswordReply, 1, 0, 0},
      {"password refused", Bytes("\x01\x01", 2), kSocks5UserPasswordReply, 0, 1, 0},
      {"SOCKS 5 granted", Bytes("\x05\x00\x00\x01\x7F\x00\x00\x01\x00\x50", 10), kSocks5Reply, 1, 0, 80},
      {"SOCKS 5 refused", Bytes("\x05\x05\x00\x01", 4), kSocks5Reply, 0, 5, 0},
  };
  for (const ReplyCase& c : cases) {
    const ReplyFrom from(c.sent, c.kind);
    EXPECT_EQ(from.result, 0) << c.name;
    EXPECT_EQ(from.reply.status, c.status) << c.name;
    EXPECT_EQ(from.reply.port, c.port) << c.name;
    EXPECT_EQ(SocksReplyOk(&from.reply, c.kind), c.ok) << c.name;
  }
}

TEST(SocksReply, Socks4AddressKeepsItsDottedOrder) {
  const ReplyFrom from(Bytes("\x00\x5A\x1F\x90\x0A\x01\x02\x03", 8), kSocks4Reply);
  EXPECT_EQ(from.reply.address, platform::SocketDottedAddress("10.1.2.3"));
}

TEST(SocksReply, Socks5AddressesAreCopiedWithAZeroAfterThem) {
  struct Case {
    Bytes sent;
    Bytes address;
  };
  const Case cases[] = {
      {Bytes("\x05\x00\x00\x01\x7F\x00\x00\x01\x1F\x90", 10), Bytes("\x7F\x00\x00\x01\x00", 5)},
      {Bytes("\x05\x00\x00\x03\x04host\x1F\x90", 11), Bytes("\x04host\x00", 6)},
      {Bytes("\x05\x00\x00\x04", 4) + Bytes(reinterpret_cast<const char*>(kIpv6), 16) + Bytes("\x1F\x90", 2),
       Bytes(reinterpret_cast<const char*>(kIpv6), 16) + Bytes(1, '\0')},
      {Bytes("\x05\x00\x00\x07\x1F\x90", 6), Bytes(1, '\0')},
  };
  for (const Case& c : cases) {
    const ReplyFrom from(c.sent, kSocks5Reply);
    ASSERT_EQ(from.result, 0);
    ASSERT_NE(from.reply.addressBytes, nullptr);
    EXPECT_EQ(Bytes(reinterpret_cast<const char*>(from.reply.addressBytes), c.address.size()), c.address);
    EXPECT_EQ(from.reply.port, 8080);
  }
}

TEST(SocksReply, RefusedSocks5ReplyReadsNoFurther) {
  const ReplyFrom from(Bytes("\x05\x01\x00\x01Q", 5), kSocks5Reply);
  EXPECT_EQ(from.result, 0);
  EXPECT_EQ(from.reply.addressBytes, nullptr);
  // The reader stopped after the four header bytes, so 'Q' is still the next character.
  EXPECT_EQ(BufSocketGetChar(from.Reader(), kRequestWait), 'Q');
}

TEST(SocksReply, ReplyCutShortFails) {
  // Each reply stops early; the host name announces 9 bytes but only 2 arrive, and the port lacks
  // its second byte.
  const ReplyCase cases[] = {
      {"SOCKS 4", Bytes("\x00\x5A\x1F", 3), kSocks4Reply, 0, 0, 0},
      {"method", Bytes("\x05", 1), kSocks5MethodReply, 0, 0, 0},
      {"SOCKS 5 address", Bytes("\x05\x00\x00\x03\x09ho", 7), kSocks5Reply, 0, 0, 0},
      {"SOCKS 5 port", Bytes("\x05\x00\x00\x01\x7F\x00\x00\x01\x00", 9), kSocks5Reply, 0, 0, 0},
  };
  for (const ReplyCase& c : cases) EXPECT_EQ(ReplyFrom(c.sent, c.kind).result, -1) << c.name;
}

}  // namespace
