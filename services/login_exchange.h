#pragma once
// The login exchange between the login library and the tool's login service. One enciphered
// query (the form post's SecureQuery, under the key the library is given) per login:
//
//   request text   "account=" A "&password=" P        A and P URL-encoded (UTF-8 of the ANSI text)
//   posted to      "http://" host path                 as "data=" + the salted, wrapped hex text
//   answer text    "code=100&account=" N "&name=" U    after a good login: N the account number in
//                                                      decimal, U the user's name (the rest of the text)
//                  "code=" other                       the account or password was refused
//
// The password travels only inside the enciphered body: never in the address, never in a trace.
// A logout is the library's own business and does not reach the service.
//
// The exchange runs on a worker (a LoginAttempt), so that the window that asks never waits on the
// network.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "net/form_transport.h"
#include "platform/worker.h"

struct LoginUser {
  std::int32_t account = 0;
  std::string name;  // ANSI text
};

enum class LoginOutcome { kLoggedIn, kRefused, kNetworkFailure };

struct LoginReply {
  LoginOutcome outcome = LoginOutcome::kNetworkFailure;
  LoginUser user;  // after kLoggedIn only
};

// The query text of a login.
std::string LoginQueryText(const std::string& account, const std::string& password);
// The account and password of a query text; nothing when it is not one.
std::optional<std::pair<std::string, std::string>> ParseLoginQuery(const std::string& text);

// The answer text for a good login (the name URL-encoded, as the service sends it) and for a refusal.
std::string LoginAcceptedText(std::int32_t account, const std::string& name);
std::string LoginRefusedText();
// The outcome of a decoded answer text: logged in with a number and a name, or refused.
LoginReply ParseLoginAnswer(const std::string& answer);

// "http://" + host + path.
std::string LoginServiceUrl(const std::string& host, const std::string& path);

// Runs the exchange over the transport; blocks until it is over.
LoginReply RequestLogin(FormTransport& transport, const std::string& url, const std::string& key,
                        const std::string& account, const std::string& password);

// One login on a worker: what it asks, and its reply once the exchange is over. The worker and the
// window that started it share it, so the window may close while the exchange runs.
class LoginAttempt {
 public:
  LoginAttempt(std::string url, std::string key, std::string account, std::string password);
  ~LoginAttempt();
  LoginAttempt(const LoginAttempt&) = delete;
  LoginAttempt& operator=(const LoginAttempt&) = delete;

  // Runs the exchange, then forgets the password; blocks until it is over.
  void Run(FormTransport& transport);
  // The reply once Run has ended; nothing before.
  std::optional<LoginReply> Reply() const;

 private:
  const std::string m_strUrl;
  const std::string m_strKey;
  const std::string m_strAccount;
  std::string m_strPassword;
  mutable std::mutex m_lock;
  std::optional<LoginReply> m_reply;
};

// Runs the attempt on a worker, which calls `answered` once the reply is there (to post a message
// to the window that waits for it); returns at once. False when no worker could start.
bool StartLogin(platform::Workers& workers, FormTransport& transport, std::shared_ptr<LoginAttempt> attempt,
                std::function<void()> answered);
