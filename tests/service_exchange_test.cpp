// The test service's exchange on loopback, posted to by the system's form transport and the socket
// layer's: a version service that drops the connection gives a failed post, a delayed route
// answers no sooner than its delay, and the log holds each request received.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "net/socket_form_transport.h"
#include "services/version_request.h"
#include "tests/form_transports.h"
#include "tests/temp_dir.h"
#include "tools/testservice/http_exchange.h"
#include "tools/testservice/service_script.h"

namespace {

using testservice::ParseServiceScript;
using testservice::ScriptError;

// The service's exchange on a loopback port, one connection at a time, while the object lives.
class LoopbackService {
 public:
  explicit LoopbackService(const std::string& script) {
    std::optional<ScriptError> error;
    state_.routes = ParseServiceScript(script, error);
    state_.logFile = dir_.File("requests.log");
    listener_.Listen(0);
    state_.port = listener_.Port();
    thread_ = std::thread([this] {
      for (testservice::TcpConnection c = listener_.Accept(); c.Valid(); c = listener_.Accept()) {
        testservice::ServeConnection(std::move(c), state_);
      }
    });
  }
  ~LoopbackService() {
    listener_.Close();
    thread_.join();
  }
  LoopbackService(const LoopbackService&) = delete;
  LoopbackService& operator=(const LoopbackService&) = delete;

  std::uint16_t Port() const { return state_.port; }
  std::string Log() const { return ReadBytes(state_.logFile).value_or(""); }

 private:
  TempDir dir_;
  testservice::ServiceState state_;
  testservice::TcpListener listener_;
  std::thread thread_;
};

TEST(ServiceScript, DelayAndDropDirectives) {
  struct Case {
    const char* directive;
    bool understood;
    std::optional<std::uint64_t> delay;
    std::optional<testservice::VersionAnswer> versionService;
  };
  const Case cases[] = {
      {"delay 4000", true, 4000, std::nullopt},
      {"delay 0", true, 0, std::nullopt},
      {"delay", false, std::nullopt, std::nullopt},
      {"delay soon", false, std::nullopt, std::nullopt},
      {"delay -5", false, std::nullopt, std::nullopt},
      {"version-service drop", true, std::nullopt, testservice::VersionAnswer::kDrop},
      {"version-service vanish", false, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.directive);
    std::optional<ScriptError> error;
    const auto routes = ParseServiceScript(std::string("GET /any/*\n  ") + c.directive + "\n", error);
    ASSERT_EQ(!error, c.understood);
    if (!c.understood) {
      EXPECT_EQ(error->line, 2);
      continue;
    }
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0].delay, c.delay);
    EXPECT_EQ(routes[0].versionService, c.versionService);
  }
}

TEST(ServiceExchange, DroppedAndDelayedAnswers) {
  struct Case {
    const char* directives;
    bool posted;
    const char* answerStart;
    int delay;
  };
  const Case cases[] = {
      {"version-service good", true, "bingo", 0},
      {"version-service drop", false, "", 0},
      {"version-service good\n  delay 300", true, "bingo", 300},
      {"version-service drop\n  delay 300", false, "", 300},
      {"body plain\n  delay 300", true, "plain", 300},
  };
  for (const Transport& transport : Transports()) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << transport.name << ", " << c.directives);
      LoopbackService service(std::string("POST /Interfaces/gettoolver.aspx\n  ") + c.directives + "\n");
      FormRequest request;
      request.server = "127.0.0.1";
      request.port = service.Port();
      request.path = kVersionServicePath;
      request.headers = {"Content-Type: application/x-www-form-urlencoded"};
      request.body = VersionRequestBody("A1B2", "C3D4");
      FormResponse response;
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(transport.get().Post(request, response), c.posted);
      EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(c.delay));
      if (c.posted) {
        EXPECT_EQ(response.status, 200);
        ASSERT_FALSE(response.lines.empty());
        EXPECT_EQ(response.lines[0].rfind(c.answerStart, 0), 0u) << response.lines[0];
      }
      EXPECT_EQ(service.Log(), "POST /Interfaces/gettoolver.aspx\n") << "one request, logged as received";
    }
  }
}

}  // namespace
