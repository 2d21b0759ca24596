// The login rules that need no window: the user text behind "[tvo]", the login exchange against
// the test service's login route, the login library's state between its exports, the attempt that
// runs the exchange on a worker, and the route's directive.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "companions/login/login_state.h"
#include "platform/worker.h"
#include "services/login_exchange.h"
#include "services/login_name.h"
#include "tests/scripted_transport.h"
#include "tools/testservice/login_service.h"
#include "tools/testservice/service_script.h"

namespace {

struct NameCase {
  const char* name;
  const char* shown;
};

// A name of up to 15 characters is shown whole after the prefix, and a longer one keeps 12
// characters followed by "...". Characters are counted rather than bytes, so a double-byte
// character counts as one and is never split. An empty name leaves only the prefix.
TEST(LoginDisplayNameTest, ShowsFifteenCharactersWholeAndCutsLongerOnesToTwelve) {
  const NameCase cases[] = {
      {"", "[tvo]"},
      {"Racer", "[tvo]Racer"},
      {"ABCDEFGHIJKLMNO", "[tvo]ABCDEFGHIJKLMNO"},                                // 15: whole
      {"ABCDEFGHIJKLMNOP", "[tvo]ABCDEFGHIJKL..."},                               // 16: 12 and "..."
      {"飞车飞车飞车飞车飞车飞车飞车飞", "[tvo]飞车飞车飞车飞车飞车飞车飞车飞"},  // 15 double-byte characters
      {"飞车飞车飞车飞车飞车飞车飞车飞车", "[tvo]飞车飞车飞车飞车飞车飞车..."},   // 16 of them
      {"ABCDEFGHIJK飞车手X", "[tvo]ABCDEFGHIJK飞车手X"},                          // 15 mixed
      {"ABCDEFGHIJK飞车手XY", "[tvo]ABCDEFGHIJK飞..."},  // 16 mixed: the 12th is double-byte, kept whole
  };
  for (const NameCase& c : cases) EXPECT_EQ(LoginDisplayName(c.name), c.shown) << c.name;
}

constexpr const char* kHost = "www.tavrix.example";
constexpr const char* kPath = "/Interface/SpeedLogin.aspx";

// The one account the service knows. Its password contains '&', which must reach the service
// intact for the known-account case to log in.
const testservice::LoginAccount kKnown{"racer", "s3cret&pw", 10001, "飞车手Racer"};

// A transport that hands every post to the test service's login route.
ScriptedTransport LoginService(bool reachable = true) {
  // An unreachable service makes the post fail outright. A body the route cannot answer gets
  // status 400, and an answer comes back as the single line of a 200 response.
  return ScriptedTransport([reachable](const FormRequest& request, FormResponse& response) {
    if (!reachable) return false;
    const std::optional<std::string> answer = testservice::AnswerLoginRequest(request.body, kKnown);
    response.status = answer ? 200 : 400;
    if (answer) response.lines = {*answer};
    return true;
  });
}

struct ExchangeCase {
  const char* what;
  std::string account;
  std::string password;
  std::string key;
  bool reachable;
  LoginOutcome outcome;
};

// Each case posts exactly once. A key the service cannot read gets no answer, so the 400 counts as
// a network failure rather than a refusal, the same as an unreachable service.
TEST(LoginExchangeTest, AnswersByTheAccountThePasswordAndTheKey) {
  const std::string key = testservice::kLoginKey;
  const ExchangeCase cases[] = {
      {"known account", "racer", "s3cret&pw", key, true, LoginOutcome::kLoggedIn},
      {"wrong password", "racer", "s3cret", key, true, LoginOutcome::kRefused},
      {"unknown account", "racer2", "s3cret&pw", key, true, LoginOutcome::kRefused},
      {"other key: the service cannot read it", "racer", "s3cret&pw", "another key", true,
       LoginOutcome::kNetworkFailure},
      {"service unreachable", "racer", "s3cret&pw", key, false, LoginOutcome::kNetworkFailure},
  };
  for (const ExchangeCase& c : cases) {
    ScriptedTransport transport = LoginService(c.reachable);
    const LoginReply reply = RequestLogin(transport, LoginServiceUrl(kHost, kPath), c.key, c.account, c.password);
    EXPECT_EQ(reply.outcome, c.outcome) << c.what;
    if (c.outcome == LoginOutcome::kLoggedIn) {
      EXPECT_EQ(reply.user.account, 10001);
      EXPECT_EQ(reply.user.name, "飞车手Racer");
    }
    ASSERT_EQ(transport.Requests().size(), 1u) << c.what;
    const FormRequest& request = transport.Requests().front();
    EXPECT_EQ(request.server, kHost);
    EXPECT_EQ(request.path, kPath);
    // Also checking for "s3cret" covers the wrong-password case and a plain prefix of the known
    // password.
    EXPECT_EQ(request.body.find(c.password), std::string::npos) << "the password is enciphered";
    EXPECT_EQ(request.body.find("s3cret"), std::string::npos);
  }
}

struct AnswerCase {
  const char* answer;
  LoginOutcome outcome;
  std::int32_t account;
  const char* name;
};

// An answer logs in only with code=100, a numeric account (negative allowed) and a name field. The
// name runs to the end of the text, so "A&B" keeps its '&'. Every refusal leaves account 0 and an
// empty name.
TEST(LoginExchangeTest, ReadsTheDecodedAnswer) {
  const AnswerCase cases[] = {
      {"code=100&account=5&name=A&B", LoginOutcome::kLoggedIn, 5, "A&B"},
      {"code=100&account=-7&name=", LoginOutcome::kLoggedIn, -7, ""},
      {"code=200", LoginOutcome::kRefused, 0, ""},
      {"code=100&account=x5&name=a", LoginOutcome::kRefused, 0, ""},
      {"code=100&account=&name=a", LoginOutcome::kRefused, 0, ""},
      {"code=100&account=5", LoginOutcome::kRefused, 0, ""},
      {"", LoginOutcome::kRefused, 0, ""},
  };
  for (const AnswerCase& c : cases) {
    const LoginReply reply = ParseLoginAnswer(c.answer);
    EXPECT_EQ(reply.outcome, c.outcome) << c.answer;
    EXPECT_EQ(reply.user.account, c.account) << c.answer;
    EXPECT_EQ(reply.user.name, c.name) << c.answer;
  }
}

// Spaces, '&', '=', '%' and '+' survive the round trip. Parsing needs an account field, so text
// with only a name and a password is rejected.
TEST(LoginExchangeTest, QueryTextRoundTripsAccountsAndPasswordsWithMarks) {
  const auto query = ParseLoginQuery(LoginQueryText("飞车 a&b=c", "p%w&d+x"));
  ASSERT_TRUE(query.has_value());
  EXPECT_EQ(query->first, "飞车 a&b=c");
  EXPECT_EQ(query->second, "p%w&d+x");
  EXPECT_FALSE(ParseLoginQuery("account=a").has_value());
  EXPECT_FALSE(ParseLoginQuery("name=a&password=b").has_value());
}

// A whole attempt of the state, run on the caller's thread.
LoginReply Exchange(const LoginState& state, FormTransport& transport, const std::string& account,
                    const std::string& password) {
  // The reply stays empty until Run finishes on this thread. A missing reply becomes a default
  // LoginReply, so the caller always gets a value.
  const std::shared_ptr<LoginAttempt> attempt = state.NewAttempt(account, password);
  EXPECT_FALSE(attempt->Reply().has_value()) << "no reply before the exchange";
  attempt->Run(transport);
  return attempt->Reply().value_or(LoginReply{});
}

// What the library's exports keep: the service and key it is given, the user after a login.
TEST(LoginStateTest, LogsInWithTheGivenServiceAndKeyAndReportsBoth) {
  LoginState state;
  // SetUrl takes the path first and the host second.
  state.SetUrl(kPath, kHost);
  state.SetKey(testservice::kLoginKey);
  ScriptedTransport transport = LoginService();

  const LoginReply refused = Exchange(state, transport, "racer", "wrong");
  EXPECT_EQ(refused.outcome, LoginOutcome::kRefused);
  // Accept yields a report only for a logged-in reply, so a refusal leaves no user.
  EXPECT_FALSE(state.Accept(refused).has_value());
  EXPECT_FALSE(state.User().has_value());

  const LoginReply accepted = Exchange(state, transport, "racer", "s3cret&pw");
  EXPECT_EQ(accepted.outcome, LoginOutcome::kLoggedIn);
  const std::optional<LoginReport> report = state.Accept(accepted);
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->state, 0u);
  EXPECT_EQ(report->account, 10001);
  EXPECT_EQ(transport.Requests().back().server, kHost);
  EXPECT_EQ(transport.Requests().back().path, kPath);

  char name[64];
  state.CopyUserName(name, sizeof name);
  EXPECT_STREQ(name, "飞车手Racer");
  // A buffer too small for the whole name is cut at a character boundary, with room for the
  // terminating zero. A 2-byte buffer holds no whole character of this name and comes back empty.
  char small[6];
  state.CopyUserName(small, sizeof small);
  EXPECT_STREQ(small, "飞车") << "cut to fit between characters, zero-ended";
  char tiny[2];
  state.CopyUserName(tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "");

  // Logout reports state 1 and account 0, where a login reported state 0 and the account number,
  // and it clears the stored name.
  const LoginReport out = state.Logout();
  EXPECT_EQ(out.state, 1u);
  EXPECT_EQ(out.account, 0);
  state.CopyUserName(name, sizeof name);
  EXPECT_STREQ(name, "");
}

// Null path, host and key act as empty strings. With no service to address, the exchange ends in a
// network failure, and CopyUserName is also called here with a null buffer.
TEST(LoginStateTest, NullTextsCountAsEmpty) {
  LoginState state;
  state.SetUrl(nullptr, nullptr);
  state.SetKey(nullptr);
  ScriptedTransport transport = LoginService();
  const LoginReply reply = Exchange(state, transport, "racer", "s3cret&pw");
  EXPECT_EQ(reply.outcome, LoginOutcome::kNetworkFailure) << "no service to ask";
  EXPECT_FALSE(state.Accept(reply).has_value());
  state.CopyUserName(nullptr, 10);
}

// Upper bound for every wait on a worker, so a stuck worker fails the test instead of hanging it.
constexpr auto kWait = std::chrono::seconds(20);

// The login service, holding its answer until the test lets it go.
class HeldService {
 public:
  // The transport blocks inside Post until Release, then answers as LoginService would. release_
  // must be declared before released_, because the shared future is taken from it in this
  // initializer list. Release may be called only once, since a second set_value on a promise
  // throws.
  HeldService()
      : released_(release_.get_future().share()),
        transport_([this](const FormRequest& request, FormResponse& response) {
          released_.wait();
          ScriptedTransport service = LoginService();
          return service.Post(request, response);
        }) {}
  void Release() { release_.set_value(); }
  FormTransport& Transport() { return transport_; }

 private:
  std::promise<void> release_;
  std::shared_future<void> released_;
  ScriptedTransport transport_;
};

LoginState ConfiguredState() {
  LoginState state;
  state.SetUrl(kPath, kHost);
  state.SetKey(testservice::kLoginKey);
  return state;
}

// The completion callback reads the reply on the worker, so a true result shows the reply was
// stored before the callback ran. StartLogin must return while the service still holds its answer.
TEST(LoginAttemptTest, RunsOnAWorkerWhileTheStarterGoesOnAndAnswersWhenTheReplyIsThere) {
  LoginState state = ConfiguredState();
  HeldService service;
  const std::shared_ptr<LoginAttempt> attempt = state.NewAttempt("racer", "s3cret&pw");
  const auto answered = std::make_shared<std::promise<bool>>();
  std::future<bool> done = answered->get_future();

  ASSERT_TRUE(StartLogin(platform::SystemWorkers(), service.Transport(), attempt,
                         [answered, attempt] { answered->set_value(attempt->Reply().has_value()); }));

  EXPECT_FALSE(attempt->Reply().has_value()) << "started while the service still holds its answer";
  service.Release();
  ASSERT_EQ(done.wait_for(kWait), std::future_status::ready);
  EXPECT_TRUE(done.get()) << "the reply is there when the worker says so";
  const std::optional<LoginReport> report = state.Accept(attempt->Reply().value_or(LoginReply{}));
  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(report->account, 10001);
}

// The window that started the attempt closes before the service answers: the worker keeps what it needs.
TEST(LoginAttemptTest, OutlivesTheWindowThatStartedIt) {
  const LoginState state = ConfiguredState();
  HeldService service;
  std::shared_ptr<LoginAttempt> attempt = state.NewAttempt("racer", "s3cret&pw");
  const std::weak_ptr<LoginAttempt> watched = attempt;
  const auto answered = std::make_shared<std::promise<void>>();
  std::future<void> done = answered->get_future();
  ASSERT_TRUE(
      StartLogin(platform::SystemWorkers(), service.Transport(), attempt, [answered] { answered->set_value(); }));

  // The callback here does not capture the attempt, so after this reset only the worker's
  // reference keeps it alive.
  attempt.reset();
  EXPECT_FALSE(watched.expired()) << "the worker holds the attempt";
  service.Release();
  ASSERT_EQ(done.wait_for(kWait), std::future_status::ready);
  // The worker may drop its reference a little after the callback runs, so the test polls every 5
  // ms for up to kWait.
  const auto deadline = std::chrono::steady_clock::now() + kWait;
  while (!watched.expired() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(watched.expired()) << "and lets it go when it ends";
}

// A route is a method-and-path line followed by an indented directive. login-service needs an
// account, a password, a numeric number and a name. A missing field, a non-numeric number or an
// empty directive are each expected to leave an error.
TEST(LoginServiceScriptTest, ReadsTheAccountOfTheRoute) {
  std::optional<testservice::ScriptError> error;
  const auto routes = testservice::ParseServiceScript(
      "POST /Interface/SpeedLogin.aspx\n  login-service racer s3cret 10001 Racer\n", error);
  ASSERT_FALSE(error.has_value());
  ASSERT_EQ(routes.size(), 1u);
  ASSERT_TRUE(routes[0].loginService.has_value());
  EXPECT_EQ(routes[0].loginService->account, "racer");
  EXPECT_EQ(routes[0].loginService->password, "s3cret");
  EXPECT_EQ(routes[0].loginService->number, 10001);
  EXPECT_EQ(routes[0].loginService->name, "Racer");
  for (const char* bad : {"racer s3cret 10001", "racer s3cret x1 Racer", ""}) {
    testservice::ParseServiceScript(std::string("POST /x\n  login-service ") + bad + "\n", error);
    EXPECT_TRUE(error.has_value()) << bad;
  }
}

}  // namespace
