// Form posts through the system's HTTP clients against a loopback peer that reads the request and
// answers as scripted: the request as it goes out (directly and through the proxy of http_proxy,
// with its credentials), answers by length, in chunks and to the close, answers past 64 KiB, error
// statuses, and failures (a peer that never answers ends the post within its time-out).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "net/form_transport.h"
#include "net/socket_form_transport.h"
#include "tests/form_transports.h"
#include "tests/net/test_peer.h"

namespace {

// The request head and its body as the peer received them.
std::string ReceiveRequest(testservice::TcpConnection& connection) {
  std::string received;
  char buffer[4096];
  std::size_t headEnd = std::string::npos;
  while ((headEnd = received.find("\r\n\r\n")) == std::string::npos) {
    const int read = connection.Receive(buffer, sizeof buffer);
    if (read <= 0) return received;
    received.append(buffer, static_cast<std::size_t>(read));
  }
  std::size_t length = 0;
  for (const char* name : {"Content-Length: ", "content-length: "}) {
    if (const std::size_t at = received.find(name); at != std::string::npos) {
      length = std::strtoul(received.c_str() + at + 16, nullptr, 10);
    }
  }
  while (received.size() < headEnd + 4 + length) {
    const int read = connection.Receive(buffer, sizeof buffer);
    if (read <= 0) break;
    received.append(buffer, static_cast<std::size_t>(read));
  }
  return received;
}

void SetProxy(const char* value) {
#if defined(_WIN32)
  _putenv_s("http_proxy", value);
#else
  if (*value != '\0') {
    setenv("http_proxy", value, 1);
  } else {
    unsetenv("http_proxy");
  }
  unsetenv("HTTP_PROXY");
#endif
}

FormRequest Request(std::uint16_t port) {
  FormRequest request;
  request.server = "127.0.0.1";
  request.port = port;
  request.path = "/Interfaces/gettoolver.aspx";
  request.headers = {"Content-Type: application/x-www-form-urlencoded", "Accept: */*"};
  request.body = "data=ABCD0123456789ABCDEF0123";
  return request;
}

TEST(FormTransport, AnswersByLengthInChunksAndToTheClose) {
  struct Case {
    const char* name;
    std::string answer;
    int status;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"by length", "HTTP/1.1 200 OK\r\nContent-Length: 17\r\n\r\nbingo12\r\nsecond\r\n", 200, {"bingo12", "second"}},
      {"in chunks",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nbingo\r\n4\r\nABCD\r\n0\r\n\r\n",
       200,
       {"bingoABCD"}},
      {"to the close", "HTTP/1.0 200 OK\r\n\r\nline one\nline two", 200, {"line one", "line two"}},
      {"an error status", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 4\r\n\r\noops", 500, {"oops"}},
      {"no body", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", 204, {}},
  };
  SetProxy("");
  for (const Transport& transport : Transports()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << transport.name << ", " << c.name);
      std::string received;
      TestPeer peer([&](testservice::TcpConnection& connection) {
        received = ReceiveRequest(connection);
        connection.SendAll(c.answer.data(), c.answer.size());
      });
      const FormRequest request = Request(peer.Port());
      FormResponse response;
      ASSERT_TRUE(transport.get().Post(request, response));
      peer.Join();
      EXPECT_EQ(response.status, c.status);
      EXPECT_EQ(response.lines, c.lines);
      EXPECT_EQ(received.rfind("POST /Interfaces/gettoolver.aspx HTTP/1.1\r\n", 0), 0u) << received;
      EXPECT_NE(received.find("\r\nContent-Type: application/x-www-form-urlencoded\r\n"), std::string::npos);
      EXPECT_NE(received.find("\r\nAccept: */*\r\n"), std::string::npos);
      EXPECT_EQ(received.substr(received.size() - request.body.size()), request.body);
    }
  }
}

// http_proxy names the peer: the request goes to it with the whole address, and with the proxy's
// credentials when it has some.
TEST(FormTransport, ThroughTheProxyOfTheEnvironment) {
  struct Case {
    const char* credentials;
    const char* authorization;  // null: no such line
  };
  const Case cases[] = {{"", nullptr}, {"ann:s3cret@", "Proxy-Authorization: Basic YW5uOnMzY3JldA=="}};
  for (const Transport& transport : Transports()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << transport.name << ", credentials " << c.credentials);
      std::string received;
      TestPeer peer([&](testservice::TcpConnection& connection) {
        received = ReceiveRequest(connection);
        const std::string answer = "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nbingo";
        connection.SendAll(answer.data(), answer.size());
      });
      SetProxy(("http://" + std::string(c.credentials) + "127.0.0.1:" + std::to_string(peer.Port())).c_str());
      FormRequest request = Request(0);
      request.server = "www.tavrix.example";
      FormResponse response;
      const bool posted = transport.get().Post(request, response);
      SetProxy("");
      ASSERT_TRUE(posted);
      peer.Join();
      EXPECT_EQ(response.lines, std::vector<std::string>{"bingo"});
      const std::string line = received.substr(0, received.find("\r\n"));
      EXPECT_TRUE(line == "POST http://www.tavrix.example/Interfaces/gettoolver.aspx HTTP/1.1" ||
                  line == "POST http://www.tavrix.example:80/Interfaces/gettoolver.aspx HTTP/1.1")
          << line;
      const std::size_t at = received.find("\r\nProxy-Authorization:");
      if (c.authorization == nullptr) {
        EXPECT_EQ(at, std::string::npos) << received;
      } else {
        EXPECT_NE(received.find("\r\n" + std::string(c.authorization) + "\r\n"), std::string::npos) << received;
        EXPECT_EQ(received.find("\r\nProxy-Authorization:", at + 2), std::string::npos) << "sent twice: " << received;
      }
    }
  }
}

// The peer's answer after the request: its head, then `body` bytes of "a" (without end when 0).
struct LongAnswer {
  const char* name;
  std::string head;
  std::size_t body;
  bool posted;
};

TEST(FormTransport, AnswersPast64KiBFail) {
  const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  const LongAnswer cases[] = {
      {"64 KiB by length", "HTTP/1.1 200 OK\r\nContent-Length: 65536\r\n\r\n", 65536, true},
      {"64 KiB to the close", "HTTP/1.0 200 OK\r\n\r\n", 65536, true},
      {"one byte more by length", "HTTP/1.1 200 OK\r\nContent-Length: 65537\r\n\r\n", 65537, false},
      {"one byte more to the close", "HTTP/1.0 200 OK\r\n\r\n", 65537, false},
      {"in chunks", chunked + "9c40\r\n" + std::string(40000, 'a') + "\r\n9c40\r\n", 40000, false},
      {"without end", "HTTP/1.0 200 OK\r\n\r\n", 0, false},
  };
  SetProxy("");
  for (const Transport& transport : Transports()) {
    for (const LongAnswer& c : cases) {
      SCOPED_TRACE(testing::Message() << transport.name << ", " << c.name);
      TestPeer peer([&](testservice::TcpConnection& connection) {
        ReceiveRequest(connection);
        bool sent = connection.SendAll(c.head.data(), c.head.size());
        const std::string block(c.body == 0 ? 65536 : c.body, 'a');
        sent = sent && connection.SendAll(block.data(), block.size());
        while (sent && c.body == 0) sent = connection.SendAll(block.data(), block.size());
      });
      FormResponse response;
      EXPECT_EQ(transport.get().Post(Request(peer.Port()), response), c.posted);
      peer.Join();
      if (c.posted) {
        EXPECT_EQ(response.lines, std::vector<std::string>{std::string(c.body, 'a')});
      }
    }
  }
}

TEST(FormTransport, FailuresOnTheNetwork) {
  SetProxy("");
  for (const Transport& transport : Transports()) {
    SCOPED_TRACE(transport.name);
    FormResponse response;
    EXPECT_FALSE(transport.get().Post(Request(UnusedPort()), response)) << "nothing listens";
    TestPeer dropped([](testservice::TcpConnection& connection) {
      ReceiveRequest(connection);
      connection.Abort();
    });
    EXPECT_FALSE(transport.get().Post(Request(dropped.Port()), response)) << "the peer drops the connection";
    dropped.Join();
    TestPeer silent([](testservice::TcpConnection& connection) {
      ReceiveRequest(connection);
      ReceiveUntilClosed(connection);
    });
    EXPECT_FALSE(transport.get().Post(Request(silent.Port()), response)) << "the peer never answers";
    silent.Join();
  }
}

}  // namespace
