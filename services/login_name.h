#pragma once
// The user text of the login panel: the logged-in user's name behind "[tvo]".
#include <cstddef>
#include <string>

// "[tvo]" + the name when it has 15 characters or fewer; otherwise "[tvo]" + its first 12
// characters + "...". Characters of the ANSI (GBK) text: a double-byte character counts once
// and is never cut in two.
std::string LoginDisplayName(const std::string& name);

// The longest beginning of the ANSI (GBK) text within `bytes` bytes that cuts no double-byte
// character in two.
std::string FitLoginName(const std::string& name, std::size_t bytes);
