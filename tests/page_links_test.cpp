// The link protocol of the web pages: tails, the cancelled tab links, the panels' suffixes and
// the gift page's address.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/page_links.h"

namespace {

// The suffix list shared by the panel tests: the format string filled with 1 through 6, then the
// login command. The login command comes last, so a match on it is reported as 7.
const std::vector<std::string> kSuffixes = PanelLinkSuffixes("qspeedtab%d", "CALLBACKCMD:LOGIN");

TEST(PageLinks, PanelSuffixesAreTheSixTabsThenTheLogin) {
  // Order matters here: MatchingPanelLinks reports each match as the suffix's 1-based position in
  // this list.
  EXPECT_EQ(kSuffixes, (std::vector<std::string>{"qspeedtab1", "qspeedtab2", "qspeedtab3", "qspeedtab4", "qspeedtab5",
                                                 "qspeedtab6", "CALLBACKCMD:LOGIN"}));
}

// LinkTail keeps at most the last ten characters and leaves their case untouched. Inputs shorter
// than ten, such as "tab3" or the empty string, come back whole.
TEST(PageLinks, TheTailIsTheLastTenCharacters) {
  struct Case {
    std::string url, tail;
  };
  const Case cases[] = {
      {"http://www.tavrix.example/a.shtml#qspeedtab3", "qspeedtab3"},
      {"qspeedtab3", "qspeedtab3"},
      {"tab3", "tab3"},
      {"", ""},
      {"http://www.tavrix.example/x?go=QSPEEDTAB3", "QSPEEDTAB3"},
  };
  for (const Case& c : cases) EXPECT_EQ(LinkTail(c.url), c.tail) << c.url;
}

TEST(PageLinks, OnlyTheFirstFourTabNamesInLowerCaseAreCancelled) {
  struct Case {
    std::string tail;
    bool cancelled;
  };
  // The check is an exact, case-sensitive comparison against tabs 1 to 4. The upper-case tail, tab
  // 0, tabs 5 and 6 and a tail one character short all fail.
  const Case cases[] = {
      {"qspeedtab1", true},  {"qspeedtab2", true},  {"qspeedtab3", true},  {"qspeedtab4", true}, {"qspeedtab5", false},
      {"qspeedtab6", false}, {"QSPEEDTAB3", false}, {"qspeedtab0", false}, {"speedtab3", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCancelledTabTail(c.tail), c.cancelled) << c.tail;
}

TEST(PageLinks, PanelLinksMatchEverySuffixIgnoringCase) {
  struct Case {
    std::string url;
    std::vector<unsigned> links;
  };
  // Matching is a case-insensitive ends-with test on the whole address. A tab name inside a path
  // before ".html" does not count, and neither does a bare "qspeedtab" without its digit.
  const Case cases[] = {
      {"http://www.tavrix.example/p#qspeedtab3", {3}},
      {"http://www.tavrix.example/p#QSPEEDTAB3", {3}},
      {"http://www.tavrix.example/p#QSpeedTab6", {6}},
      {"http://www.tavrix.example/cb?CALLBACKCMD:LOGIN", {7}},
      {"http://www.tavrix.example/cb?callbackcmd:login", {7}},
      {"javascript:;", {}},
      {"http://www.tavrix.example/qspeedtab3.html", {}},
      {"qspeedtab", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(MatchingPanelLinks(c.url, kSuffixes), c.links) << c.url;
}

TEST(PageLinks, EveryMatchingSuffixIsReportedInTheListsOrder) {
  // Matches do not exclude each other. Both case variants of the login suffix and its tail "gin"
  // are reported by their positions 1, 2 and 4, while "x" at position 3 is skipped.
  const std::vector<std::string> overlapping = {"login", "LOGIN", "x", "gin"};
  EXPECT_EQ(MatchingPanelLinks("CALLBACKCMD:LOGIN", overlapping), (std::vector<unsigned>{1, 2, 4}));
}

TEST(PageLinks, TheGiftPageAddressCarriesBothRandomTextsAfterAQuestionMark) {
  // The two texts are appended in order, with no separator between them, after a single question
  // mark.
  EXPECT_EQ(GiftPageAddress("http://www.tavrix.example/Game/SignGift/Gifts.aspx", "0A1B", "FFFF"),
            "http://www.tavrix.example/Game/SignGift/Gifts.aspx?0A1BFFFF");
}

TEST(PopupAddresses, OnlyWebAddressesReachTheShell) {
  const struct {
    const char* url;
    bool web;
  } cases[] = {
      {"http://www.tavrix.example/forum.php", true},
      {"HTTPS://Partner.example/a?b=c", true},
      {"http://", false},
      {"http:///etc/passwd", false},
      {"http://\\\\server\\share", false},
      {"file:///C:/Windows/System32/calc.exe", false},
      {"\\\\server\\share\\setup.exe", false},
      {"C:\\Windows\\notepad.exe", false},
      {"ms-settings:", false},
      {"javascript:alert(1)", false},
      {" http://www.tavrix.example/", false},
      {"httpx://www.tavrix.example/", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.web) << c.url;
}

}  // namespace
