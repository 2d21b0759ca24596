#pragma once
// Small text rules of the HTTP engine.
#include <cstdint>
#include <string>

// Without white space (space, tab, CR, LF, VT, FF) at both ends.
std::string Trimmed(const std::string& text);
std::string TrimmedLeft(const std::string& text);
// ASCII letters in lower case; other bytes as they are.
std::string Lowered(const std::string& text);
// Up to `length` characters from `start`; empty when `start` lies past the end.
std::string Mid(const std::string& text, std::size_t start, std::size_t length = std::string::npos);
// The decimal number at the start as atoi reads it (white space, a sign, digits), saturated to
// the 64-bit range instead of overflowing.
std::int64_t LeadingNumber(const std::string& text);
