#pragma once
// The enciphered form body of the service queries and the checks of the service's answer: a
// request is salted, enciphered under key + salt and wrapped in the salt's halves; the answer
// carries "bingo", then hex ciphertext whose plain text starts with the same salt.
#include <string>

// "data=" + salt[4..8) + hex of (salt + text + zero byte) + salt[0..4).
std::string EncodeFormData(const std::string& text, const std::string& key, const std::string& salt);

// The deciphered text up to its first zero byte, at most 102,400 bytes; empty when the hex text
// holds less than one byte.
std::string DecodeAnswer(const std::string& hex, const std::string& key, const std::string& salt);

// The answer checks of the enciphered query on the service's first answer line. True with the
// decoded answer when the reply holds "bingo" and its deciphered text holds the salt; on a missing
// salt `answer` keeps the deciphered text; on a missing marker it is left untouched.
bool CheckSecureReply(const std::string& reply, const std::string& key, const std::string& salt, std::string& answer);
