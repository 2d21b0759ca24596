#pragma once
// Blowfish ciphertext written as upper-case hexadecimal text, as kept in the data file and
// exchanged with the web service.
#include <string>
#include <string_view>

#include "codec/blowfish.h"

// Enciphers `length` bytes padded with zero bytes to whole blocks; two hex digits per byte.
// A length of 0 throws "Incorrect buffer length".
std::string EncryptToHex(const CBlowfish& cipher, const unsigned char* input, int length, int mode);

// Reads min(size, hex.size() / 2) bytes from pairs of hex digits (either case) into `buffer`
// and deciphers them in place, rounded up to whole blocks. A pair with an invalid digit leaves
// its byte as it was; a zero character ends the call before deciphering. Nothing is written
// outside the `size` bytes of `buffer`: when the rounded length passes the end, the last block
// is deciphered as if the buffer were followed by zero bytes, and only its bytes inside the
// buffer are written. An empty text or a size of 0 or less throws "Incorrect buffer length".
void DecryptFromHex(const CBlowfish& cipher, std::string_view hex, unsigned char* buffer, int size, int mode);
