/*
 * Holds the string rules by which the tool recognises its own links: tails compared exactly, panel
 * suffixes compared with ASCII letters folded, and a scheme check before a popup address is handed
 * on. Bytes other than ASCII letters compare as they are.
 */
#include "app/page_links.h"

#include <cstdio>

namespace {

constexpr std::size_t kTailLength = 10;
constexpr int kPanelTabs = 6;

char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

std::string LastCharacters(const std::string& text, std::size_t n) {
  // A text no longer than n is returned whole.
  return text.size() <= n ? text : text.substr(text.size() - n);
}

}  // namespace

std::string LinkTail(const std::string& url) { return LastCharacters(url, kTailLength); }

bool IsCancelledTabTail(const std::string& tail) {
  for (const char* name : {"qspeedtab1", "qspeedtab2", "qspeedtab3", "qspeedtab4"}) {
    if (tail == name) return true;
  }
  return false;
}

std::vector<std::string> PanelLinkSuffixes(const std::string& tabNameFormat, const std::string& loginLink) {
  std::vector<std::string> suffixes;
  for (int tab = 1; tab <= kPanelTabs; ++tab) {
    char name[64];
    // The tab number fills the format, so "qspeedtab%d" gives "qspeedtab1" through "qspeedtab6".
    std::snprintf(name, sizeof name, tabNameFormat.c_str(), tab);
    suffixes.emplace_back(name);
  }
  // The login link comes seventh, so a match on it is reported as 7.
  suffixes.push_back(loginLink);
  return suffixes;
}

std::vector<unsigned> MatchingPanelLinks(const std::string& url, const std::vector<std::string>& suffixes) {
  std::vector<unsigned> links;
  for (std::size_t i = 0; i < suffixes.size(); ++i) {
    // An address shorter than a suffix is compared whole and fails on length. ".../QSpeedTab3"
    // matches the third suffix and yields 3.
    if (EqualIgnoringCase(LastCharacters(url, suffixes[i].size()), suffixes[i])) {
      links.push_back(static_cast<unsigned>(i + 1));
    }
  }
  return links;
}

std::string GiftPageAddress(const std::string& page, const std::string& first, const std::string& second) {
  return page + "?" + first + second;
}

bool IsWebAddress(const std::string& url) {
  for (const std::string scheme : {"http://", "https://"}) {
    if (url.size() > scheme.size() && EqualIgnoringCase(url.substr(0, scheme.size()), scheme)) {
      const char host = url[scheme.size()];
      return host != '/' && host != '\\';
    }
  }
  return false;
}
