/*
 * Encodes a zero-ended string as standard base64 by shifting each byte into a small bit buffer,
 * emitting one alphabet character per six bits, then padding with '=' to a multiple of four.
 */
#include "codec/base64.h"

const std::string g_strBase64Chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::size_t Base64Encode(const char* source, std::string& result) {
  result.clear();
  if (source == nullptr) return 0;
  unsigned bits = 0;  // the pending bits are the lowest `pending` ones
  int pending = 0;
  for (const char* p = source; *p != '\0'; ++p) {
    // The mask keeps 16 bits, enough because pending is at most 5 before a byte is added and so
    // never exceeds 13.
    bits = ((bits << 8) | static_cast<unsigned char>(*p)) & 0xFFFF;
    pending += 8;
    while (pending >= 6) {
      pending -= 6;
      result += g_strBase64Chars[(bits >> pending) & 0x3F];
    }
  }
  // Example "M" (0x4D): 010011 gives 'T', the leftover 01 shifted up to 010000 gives 'Q', and
  // padding makes "TQ==".
  if (pending > 0) result += g_strBase64Chars[(bits << (6 - pending)) & 0x3F];
  while (result.size() % 4 != 0) result += '=';
  return result.size();
}
