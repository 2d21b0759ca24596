// The proxy named by http_proxy: the forms people write it in, and the values that name none.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "net/http_proxy.h"

namespace {

TEST(HttpProxy, FormsOfTheAddress) {
  struct Case {
    const char* value;
    const char* host;
    std::uint16_t port;
    const char* user;
    const char* password;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", "127.0.0.1", 8080, "", ""},
      {"http://127.0.0.1:8080/", "127.0.0.1", 8080, "", ""},
      {"HTTP://proxy.lan:3128", "proxy.lan", 3128, "", ""},
      {"http://proxy.lan", "proxy.lan", 80, "", ""},
      {"  proxy.lan:81  \n", "proxy.lan", 81, "", ""},
      {"http://ann:s3cret@proxy.lan:8080/", "proxy.lan", 8080, "ann", "s3cret"},
      {"bob@proxy.lan:8080", "proxy.lan", 8080, "bob", ""},
      {"http://[::1]:8080", "::1", 8080, "", ""},
      {"[fe80::1]", "fe80::1", 80, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    const std::optional<HttpProxy> proxy = ParseHttpProxy(c.value);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->host, c.host);
    EXPECT_EQ(proxy->port, c.port);
    EXPECT_EQ(proxy->user, c.user);
    EXPECT_EQ(proxy->password, c.password);
  }
}

TEST(HttpProxy, ValuesThatNameNoProxy) {
  for (const char* value :
       {"", "   ", "https://proxy.lan:443", "socks5://127.0.0.1:1080", "proxy.lan:", "proxy.lan:0", "proxy.lan:65536",
        "proxy.lan:80x", ":8080", "http://:8080", "[::1", "[::1]x", "@proxy.lan:80", "pro xy.lan:80"}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(ParseHttpProxy(value));
  }
}

#if !defined(_WIN32)
// On Windows the two names are one variable.
TEST(HttpProxy, LowerCaseVariableFirst) {
  struct Case {
    const char* lower;
    const char* upper;
    const char* host;
  };
  const Case cases[] = {{"low:1", "UP:2", "low"}, {nullptr, "UP:2", "UP"}, {"", "UP:2", "UP"}, {nullptr, nullptr, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    c.lower != nullptr ? setenv("http_proxy", c.lower, 1) : unsetenv("http_proxy");
    c.upper != nullptr ? setenv("HTTP_PROXY", c.upper, 1) : unsetenv("HTTP_PROXY");
    const std::optional<HttpProxy> proxy = HttpProxyFromEnvironment();
    EXPECT_EQ(proxy ? proxy->host : std::string(), c.host);
  }
}
#endif

}  // namespace
