#pragma once
// Base64 (RFC 4648: standard alphabet, "=" padding, no line breaks) for HTTP Basic credentials.
#include <cstddef>
#include <string>

extern const std::string g_strBase64Chars;

// Encodes the zero-ended source into `result` and returns the result's length;
// a null or empty source gives the empty result.
std::size_t Base64Encode(const char* source, std::string& result);
