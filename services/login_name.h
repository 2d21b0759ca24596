#pragma once
// The user text of the login panel: the logged-in user's name behind "[tvo]".
#include <string>

// "[tvo]" + the name when it has 15 characters or fewer; otherwise "[tvo]" + its first 12
// characters + "...". Characters of the ANSI (GBK) text: a double-byte character counts once
// and is never cut in two.
std::string LoginDisplayName(const std::string& name);
