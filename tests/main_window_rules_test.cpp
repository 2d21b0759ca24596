// The main window's portable rules: what each tab shows, the link names of the tabs, the login
// state and the closing sequence, the tray's show/hide, and the site pages of its commands.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/session_state.h"
#include "app/site_commands.h"
#include "app/tab_select.h"
#include "app/window_toggle.h"
#include "base/site.h"
#include "platform/sim/recording_shell.h"
#include "res/resource.h"

namespace {

// Walks every window index below kTabWindowCount and keeps those the selection marks as shown. The
// result is a set, so each case can compare the whole shown group at once without caring about
// order.
std::set<int> Shown(const TabSelection& selection) {
  std::set<int> shown;
  for (int window = 0; window < kTabWindowCount; ++window) {
    if (selection.shown[window]) shown.insert(window);
  }
  return shown;
}

// Pairs a tab number with the exact group of windows it must show. Any window not listed must come
// back hidden.
struct TabCase {
  int tab;
  std::set<int> shown;
};

// Each tab is selected from every current tab, 1 through kTabCount, so the shown group must not
// depend on the tab being left.
TEST(TabSelect, EachTabShowsItsWindowsAndHidesTheRest) {
  const TabCase cases[] = {
      {1, {kNewsPage, kSideBrowser}},
      {2, {kBonusPanel, kSideBrowser}},
      {3, {kNamingPage}},
      {4, {kVideoPage}},
      {5, {kSignaturePanel}},
      {6, {kGiftPagePanel, kLoginPanel, kGiftSidePanel}},
  };
  for (const TabCase& c : cases) {
    for (int current = 1; current <= kTabCount; ++current) {
      EXPECT_EQ(Shown(SelectTab(c.tab, current)), c.shown) << "tab " << c.tab << " from " << current;
    }
  }
}

// The gift page reloads only when tab 6 is entered from a different tab. SelectTab(6, 3) asks for
// it, SelectTab(6, 6) does not, and tabs 1 to 5 never do.
TEST(TabSelect, OnlyEnteringTabSixFromAnotherTabReloadsTheGiftPage) {
  for (int current = 1; current <= kTabCount; ++current) {
    EXPECT_EQ(SelectTab(6, current).refreshGiftPage, current != 6) << current;
    for (int tab = 1; tab <= 5; ++tab) EXPECT_FALSE(SelectTab(tab, current).refreshGiftPage);
  }
}

// Only the lowercase prefix followed by a single digit 1 to 6 maps to a tab. Uppercase, a leading
// or trailing extra character, digit 0 or 7, a bare prefix and the empty string all give 0.
TEST(TabSelect, TabNamesAreCaseSensitiveAndExact) {
  const std::pair<const char*, int> cases[] = {
      {"qspeedtab1", 1}, {"qspeedtab3", 3}, {"qspeedtab6", 6},  {"QSPEEDTAB3", 0},  {"qspeedtab7", 0},
      {"qspeedtab0", 0}, {"qspeedtab", 0},  {"xqspeedtab3", 0}, {"qspeedtab3 ", 0}, {"", 0},
  };
  for (const auto& [name, tab] : cases) EXPECT_EQ(TabNumberOfName(name), tab) << name;
}

// With no login, BeginClose returns false, meaning the window may close now, and the session does
// not enter its closing state.
TEST(SessionState, ClosingWithoutALoginClosesAtOnce) {
  SessionState session;
  EXPECT_FALSE(session.BeginClose());
  EXPECT_FALSE(session.Closing());
}

// While closing, the logout report asks for the window to close instead of reloading the gift
// page, even on tab 6. It also clears the account text.
TEST(SessionState, ClosingWhileLoggedInWaitsForTheLogout) {
  SessionState session;
  session.OnLoginState(kLoggedIn, 123456, 1);
  EXPECT_EQ(session.LoggedInAccount(), "123456");
  EXPECT_TRUE(session.BeginClose());
  EXPECT_TRUE(session.Closing());
  const LoginStateEffect effect = session.OnLoginState(kLoggedOut, 0, 6);
  EXPECT_TRUE(effect.closeWindow);
  EXPECT_FALSE(effect.refreshGiftPage);
  EXPECT_EQ(session.LoggedInAccount(), "");
}

// One login report sent to a session already logged in as 777, with the gift-page reload and the
// account text expected afterwards.
struct LoginCase {
  std::uintptr_t state;
  int currentTab;
  bool refresh;
  const char* account;  // after the report, from a session logged in as 777
};

// Only a login or logout report on tab 6 reloads the gift page. The values 2 and 99 change
// nothing, so the account stays "777". No report closes the window unless BeginClose ran first.
TEST(SessionState, LoginReportsFollowTheAccountAndTheGiftPage) {
  const LoginCase cases[] = {
      {kLoggedIn, 6, true, "42"}, {kLoggedIn, 1, false, "42"}, {kLoggedOut, 6, true, ""},
      {kLoggedOut, 3, false, ""}, {2, 6, false, "777"},        {99, 1, false, "777"},
  };
  for (const LoginCase& c : cases) {
    SessionState session;
    session.OnLoginState(kLoggedIn, 777, 1);
    const LoginStateEffect effect = session.OnLoginState(c.state, 42, c.currentTab);
    EXPECT_EQ(effect.refreshGiftPage, c.refresh) << c.state << " on tab " << c.currentTab;
    EXPECT_FALSE(effect.closeWindow);
    EXPECT_EQ(session.LoggedInAccount(), c.account) << c.state;
  }
}

// The account number is kept as signed decimal text, so 0 gives "0" and -5 gives "-5".
TEST(SessionState, TheAccountIsFormattedAsASignedNumber) {
  SessionState session;
  session.OnLoginState(kLoggedIn, 0, 1);
  EXPECT_EQ(session.LoggedInAccount(), "0");
  session.OnLoginState(kLoggedIn, -5, 1);
  EXPECT_EQ(session.LoggedInAccount(), "-5");
}

// The first argument acts as minimised and the second as visible. A minimised window is restored
// whatever its visibility. Otherwise a visible window is hidden, and a hidden one is restored and
// activated.
TEST(WindowToggle, MinimisedRestoresVisibleHidesHiddenComesBack) {
  EXPECT_EQ(ShowHideActionFor(true, true), ShowHideAction::kRestore);
  EXPECT_EQ(ShowHideActionFor(true, false), ShowHideAction::kRestore);
  EXPECT_EQ(ShowHideActionFor(false, true), ShowHideAction::kHide);
  EXPECT_EQ(ShowHideActionFor(false, false), ShowHideAction::kRestoreAndActivate);
}

using Opened = platform::sim::RecordingShell::Opened;

// Only IDC_FORUM passes the verb "open"; the menu commands pass an empty verb. Each address is
// compared byte for byte, including the trailing space of the thread address.
TEST(SiteCommands, EachCommandHandsItsPageToTheShell) {
  const std::string site = std::string("http://") + kSiteHost;
  const Opened expected[] = {
      {"open", site + "/forum.php?mod=viewthread&tid=525292 ", platform::kShowNormal},
      {"", site + kMicroblogPath, platform::kShowNormal},
      {"", site + kUserGroupPath, platform::kShowNormal},
      {"", site + "/forum.php?mod=forumdisplay&fid=298", platform::kShowNormal},
      {"", site + "/", platform::kShowNormal},
  };
  const unsigned commands[] = {IDC_FORUM, ID_MENU_MICROBLOG, ID_MENU_USER_GROUP, ID_MENU_FORUM, ID_MENU_HOME};
  for (std::size_t i = 0; i < std::size(commands); ++i) {
    // A fresh shell for each command, so Opens() holds exactly the one record that command made.
    platform::sim::RecordingShell shell;
    EXPECT_TRUE(OpenSitePage(shell, commands[i]));
    EXPECT_EQ(shell.Opens(), std::vector<Opened>{expected[i]}) << commands[i];
  }
}

// One shell is shared across all the unrelated commands, including 0. Each of them returns false,
// and together they leave no record.
TEST(SiteCommands, OtherCommandsOpenNothing) {
  platform::sim::RecordingShell shell;
  const unsigned others[] = {0, IDC_TAB_VIDEO, IDC_TAB_SIGNATURE, ID_MENU_UPDATE, ID_MENU_ABOUT};
  for (const unsigned other : others) EXPECT_FALSE(OpenSitePage(shell, other)) << other;
  EXPECT_TRUE(shell.Opens().empty());
}

// ".example" is 8 characters long, so the substr assumes kSiteHost has at least that many.
TEST(SiteCommands, TheHostIsReservedForExamples) {
  const std::string host = kSiteHost;
  EXPECT_EQ(host.substr(host.size() - 8), ".example");
}

}  // namespace
