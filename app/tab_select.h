#pragma once
// The main window's six tabs: which of its page windows each tab shows, and the link names
// "qspeedtab1" to "qspeedtab6" that select them.
#include <array>
#include <string>

enum TabWindow : int {
  kNewsPage,
  kBonusPanel,
  kNamingPage,
  kVideoPage,
  kSideBrowser,
  kSignaturePanel,
  kGiftPagePanel,
  kLoginPanel,
  kGiftSidePanel,
  kTabWindowCount
};

constexpr int kTabCount = 6;

struct TabSelection {
  std::array<bool, kTabWindowCount> shown{};
  // Entering tab 6 from another tab reloads the gift page.
  bool refreshGiftPage = false;
};

// What selecting tab 1 to 6 shows and hides, given the current tab.
TabSelection SelectTab(int tab, int currentTab);

// 1 to 6 for "qspeedtab1" to "qspeedtab6" (compared case-sensitively); 0 for any other name.
int TabNumberOfName(const std::string& name);
