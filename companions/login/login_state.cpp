/*
 * Keeps the service address, the key and the logged-in user between export calls. NewAttempt
 * builds a login from them, Accept stores the user of a good reply, and Logout forgets it; Accept
 * and Logout return the report that the exports post.
 */
#include "companions/login/login_state.h"

#include <cstring>

#include "services/login_name.h"

namespace {

std::string TextOf(const char* text) { return text != nullptr ? text : ""; }

}  // namespace

void LoginState::SetUrl(const char* path, const char* host) {
  m_strPath = TextOf(path);
  m_strHost = TextOf(host);
}

void LoginState::SetKey(const char* key) { m_strKey = TextOf(key); }

std::shared_ptr<LoginAttempt> LoginState::NewAttempt(const std::string& account, const std::string& password) const {
  return std::make_shared<LoginAttempt>(LoginServiceUrl(m_strHost, m_strPath), m_strKey, account, password);
}

std::optional<LoginReport> LoginState::Accept(const LoginReply& reply) {
  if (reply.outcome != LoginOutcome::kLoggedIn) return std::nullopt;
  m_user = reply.user;
  return LoginReport{0, reply.user.account};
}

LoginReport LoginState::Logout() {
  m_user.reset();
  return LoginReport{1, 0};
}

void LoginState::CopyUserName(char* buffer, std::size_t capacity) const {
  if (buffer == nullptr || capacity == 0) return;
  // Asking for at most capacity - 1 bytes leaves room for the terminating zero: with capacity 256
  // the name takes at most 255 bytes. While nobody is logged in, only the zero is written.
  const std::string name = m_user ? FitLoginName(m_user->name, capacity - 1) : std::string();
  std::memcpy(buffer, name.data(), name.size());
  buffer[name.size()] = '\0';
}
