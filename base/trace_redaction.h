#pragma once
// Traces made fit to leave the computer: the diagnostic snapshot and the crash report carry the
// last traces, and neither may name the player.
#include <span>
#include <string>
#include <string_view>

// A trace without what could name the player: each secret (an account, a password: texts of at
// least three bytes), the query of an address, the value of a key such as "psw=" or "account=",
// IPv4 addresses, e-mail addresses and the user's folder name in a path.
std::string RedactTrace(std::string_view trace, std::span<const std::string> secrets);
