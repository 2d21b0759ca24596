#pragma once
// What the login library keeps between the calls of its exports: the login service, the key,
// and the logged-in user; and what a login and a logout change.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "services/login_exchange.h"

// A login-state report: wParam 0 with the account number after a login, 1 after a logout.
struct LoginReport {
  std::uintptr_t state = 0;
  std::intptr_t account = 0;
};

class LoginState {
 public:
  // Null texts count as empty.
  void SetUrl(const char* path, const char* host);
  void SetKey(const char* key);

  // A login with the account and password typed, at the service and under the key given.
  std::shared_ptr<LoginAttempt> NewAttempt(const std::string& account, const std::string& password) const;
  // What the reply of a finished attempt changes: a good login keeps the user and gives its report.
  std::optional<LoginReport> Accept(const LoginReply& reply);
  // Forgets the user; the logout report, also when nobody was logged in.
  LoginReport Logout();

  const std::optional<LoginUser>& User() const { return m_user; }
  // The user's name into a zero-ended buffer, cut to fit between characters; empty while nobody is logged in.
  void CopyUserName(char* buffer, std::size_t capacity) const;

 private:
  std::string m_strPath;
  std::string m_strHost;
  std::string m_strKey;
  std::optional<LoginUser> m_user;
};
