/*
 * Builds and reads the login texts and runs one exchange on a worker. RequestLogin joins the
 * matching pieces: the query from LoginQueryText goes out through SecureQuery, and the answer goes
 * through ParseLoginAnswer. A LoginAttempt runs RequestLogin, wipes its password and stores the
 * reply under its mutex, where Reply reads it from another thread. StartLogin hands the shared
 * attempt to a worker and calls the callback after Run ends.
 */
#include "services/login_exchange.h"

#include <charconv>
#include <utility>

#include "codec/url_codec.h"
#include "net/form_post.h"

namespace {

constexpr const char* kAccountField = "account=";
constexpr const char* kPasswordField = "&password=";
constexpr const char* kAccepted = "code=100&account=";
constexpr const char* kNameField = "&name=";

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Overwrites the text's bytes before its memory is given back.
void Wipe(std::string& text) { text.assign(text.size(), '\0'); }

// Accepts only a text that is wholly one int32 in decimal. "42" gives 42, while "", "4x" and
// "2147483648" give nothing; from_chars reports the last one as out of range.
std::optional<std::int32_t> AccountNumber(const std::string& digits) {
  std::int32_t number = 0;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (digits.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace

std::string LoginQueryText(const std::string& account, const std::string& password) {
  const CUrlCodec codec;
  return kAccountField + codec.UrlEncode(account) + kPasswordField + codec.UrlEncode(password);
}

std::optional<std::pair<std::string, std::string>> ParseLoginQuery(const std::string& text) {
  const std::string account = kAccountField;
  const std::size_t password = text.find(kPasswordField);
  // "account=" holds no "&", so any "&password=" starts at or past the end of that prefix and the
  // length below cannot wrap. A later "&password=" stays inside the password.
  if (!StartsWith(text, account) || password == std::string::npos) return std::nullopt;
  const CUrlCodec codec;
  return std::make_pair(codec.UrlDecodeToAnsi(text.substr(account.size(), password - account.size())),
                        codec.UrlDecodeToAnsi(text.substr(password + std::string(kPasswordField).size())));
}

std::string LoginAcceptedText(std::int32_t account, const std::string& name) {
  return kAccepted + std::to_string(account) + kNameField + CUrlCodec().UrlEncode(name);
}

std::string LoginRefusedText() { return "code=200"; }

LoginReply ParseLoginAnswer(const std::string& answer) {
  LoginReply reply;
  reply.outcome = LoginOutcome::kRefused;
  // Anything not in the accepted form reads as a refusal, including a broken number.
  // "code=100&account=42&name=Li" gives kLoggedIn, 42 and "Li", but "code=100&account=4x&name=Li"
  // gives kRefused.
  if (!StartsWith(answer, kAccepted)) return reply;
  const std::size_t numberStart = std::string(kAccepted).size();
  const std::size_t name = answer.find(kNameField, numberStart);
  if (name == std::string::npos) return reply;
  const std::optional<std::int32_t> account = AccountNumber(answer.substr(numberStart, name - numberStart));
  if (!account) return reply;
  reply.outcome = LoginOutcome::kLoggedIn;
  reply.user.account = *account;
  reply.user.name = answer.substr(name + std::string(kNameField).size());
  return reply;
}

std::string LoginServiceUrl(const std::string& host, const std::string& path) { return "http://" + host + path; }

LoginReply RequestLogin(FormTransport& transport, const std::string& url, const std::string& key,
                        const std::string& account, const std::string& password) {
  std::string answer;
  // A failed query returns the default reply, whose outcome is kNetworkFailure.
  if (!SecureQuery(transport, LoginQueryText(account, password), url, key, answer)) return {};
  return ParseLoginAnswer(answer);
}

LoginAttempt::LoginAttempt(std::string url, std::string key, std::string account, std::string password)
    : m_strUrl(std::move(url)),
      m_strKey(std::move(key)),
      m_strAccount(std::move(account)),
      m_strPassword(std::move(password)) {}

LoginAttempt::~LoginAttempt() { Wipe(m_strPassword); }

void LoginAttempt::Run(FormTransport& transport) {
  const LoginReply reply = RequestLogin(transport, m_strUrl, m_strKey, m_strAccount, m_strPassword);
  // The password is wiped as soon as the request is over. The destructor wipes it again for an
  // attempt that never ran.
  Wipe(m_strPassword);
  const std::lock_guard<std::mutex> lock(m_lock);
  m_reply = reply;
}

std::optional<LoginReply> LoginAttempt::Reply() const {
  const std::lock_guard<std::mutex> lock(m_lock);
  return m_reply;
}

bool StartLogin(platform::Workers& workers, FormTransport& transport, std::shared_ptr<LoginAttempt> attempt,
                std::function<void()> answered) {
  // The attempt's pointer is moved into the task, so the attempt lives as long as the task even
  // after the window lets go of it. The transport is held by reference and must outlive the task.
  return workers.Start([&transport, attempt = std::move(attempt), answered = std::move(answered)] {
    attempt->Run(transport);
    answered();
  });
}
