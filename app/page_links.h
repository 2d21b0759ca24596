#pragma once
// The link protocol between the tool's web pages and its tabs: the ten-character tail that page
// dialogs and the side browser read, the web panels' case-insensitive suffixes, and the address
// that reloads the gift page.
#include <string>
#include <vector>

// The address a web panel cancels without any other effect.
constexpr const char* kVoidScriptLink = "javascript:;";

// The last 10 characters of the address; the whole address when shorter.
std::string LinkTail(const std::string& url);

// "qspeedtab1" to "qspeedtab4" (case-sensitive): the page dialogs and the side browser cancel
// a navigation to such a tail.
bool IsCancelledTabTail(const std::string& tail);

// The panels' suffixes: the tab-name format ("qspeedtab%d") with 1 to 6, then the login link.
std::vector<std::string> PanelLinkSuffixes(const std::string& tabNameFormat, const std::string& loginLink);

// The link messages' numbers (position + 1) of every suffix that ends the address, ignoring the
// case of ASCII letters, in the list's order; empty when none does.
std::vector<unsigned> MatchingPanelLinks(const std::string& url, const std::vector<std::string>& suffixes);

// A page's popup reaches the shell only with a web address: "http://" or "https://", in any case,
// followed by a host. file:, UNC paths and other protocol handlers would let a page start programs.
bool IsWebAddress(const std::string& url);

// The gift page with a query of two random texts that defeats every cache: "<page>?<a><b>".
std::string GiftPageAddress(const std::string& page, const std::string& first, const std::string& second);
