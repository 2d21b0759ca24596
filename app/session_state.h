#pragma once
// What the main window keeps of the login and of its own closing, and what the login reports
// and a close request ask of it. A window with a user logged in first asks the login panel to
// log out and waits for its report (at most 5000 ms) before it closes.
#include <cstdint>
#include <string>

// Login-state reports of the login panel (the wParam of its message).
constexpr std::uintptr_t kLoggedIn = 0;
constexpr std::uintptr_t kLoggedOut = 1;

constexpr unsigned kLogoutWaitMilliseconds = 5000;

struct LoginStateEffect {
  bool closeWindow = false;
  bool refreshGiftPage = false;
};

class SessionState {
 public:
  // A login-state report; tab 6 shows the gift page, which follows the login.
  LoginStateEffect OnLoginState(std::uintptr_t state, std::intptr_t account, int currentTab);
  // A close request: false closes at once, true marks the window closing and it waits.
  bool BeginClose();

  // The account number in decimal while a user is logged in, empty otherwise.
  const std::string& LoggedInAccount() const { return m_strLoggedInAccount; }
  bool Closing() const { return m_bClosing; }

 private:
  std::string m_strLoggedInAccount;
  bool m_bClosing = false;
};
