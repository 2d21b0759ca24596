#include "app/session_state.h"

// Reports other than logged in and logged out change nothing. A logout during a close only asks
// for the window to close; otherwise either report refreshes the gift page when tab 6 is shown.
LoginStateEffect SessionState::OnLoginState(std::uintptr_t state, std::intptr_t account, int currentTab) {
  LoginStateEffect effect;
  if (state == kLoggedIn) {
    m_strLoggedInAccount = std::to_string(static_cast<int>(account));
  } else if (state == kLoggedOut) {
    m_strLoggedInAccount.clear();
    if (m_bClosing) {
      effect.closeWindow = true;
      return effect;
    }
  } else {
    return effect;
  }
  effect.refreshGiftPage = currentTab == 6;
  return effect;
}

bool SessionState::BeginClose() {
  // With nobody logged in there is no logout to wait for.
  if (m_strLoggedInAccount.empty()) return false;
  m_bClosing = true;
  return true;
}
