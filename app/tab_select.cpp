/*
 * Turns a tab number into the set of page windows it shows, and a link name into its tab number.
 */
#include "app/tab_select.h"

#include <cstdio>

namespace {

// The window of each of tabs 1 to 4.
constexpr TabWindow kTabPages[4] = {kNewsPage, kBonusPanel, kNamingPage, kVideoPage};

}  // namespace

TabSelection SelectTab(int tab, int currentTab) {
  TabSelection selection;
  if (tab >= 1 && tab <= 4) {
    selection.shown[kTabPages[tab - 1]] = true;
    // Tabs 1 and 2 keep the side browser beside their page; tabs 3 and 4 hide it.
    selection.shown[kSideBrowser] = tab <= 2;
  } else if (tab == 5) {
    selection.shown[kSignaturePanel] = true;
  } else if (tab == 6) {
    selection.shown[kGiftPagePanel] = true;
    selection.shown[kLoginPanel] = true;
    selection.shown[kGiftSidePanel] = true;
    selection.refreshGiftPage = currentTab != 6;
  }
  // Any tab outside 1 to 6 returns every window hidden and no refresh.
  return selection;
}

int TabNumberOfName(const std::string& name) {
  for (int tab = 1; tab <= kTabCount; ++tab) {
    char expected[16];
    // "qspeedtab" plus one digit fits easily in 16 bytes, and each name from 1 to 6 is built and
    // compared in turn.
    std::snprintf(expected, sizeof expected, "qspeedtab%d", tab);
    if (name == expected) return tab;
  }
  return 0;
}
