#pragma once
// The value of a hex digit of a URL escape ("%" and two digits, either case).

// 0 to 15, or -1 when the character is no hex digit.
inline int UrlHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
