#pragma once
// Helpers of the Blowfish tests: hex test data, cipher set-up, thrown texts.
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "codec/blowfish.h"

namespace blowfish_test {

using Bytes = std::vector<unsigned char>;

inline Bytes FromHex(std::string_view hex) {
  Bytes bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return bytes;
}

inline Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline CBlowfish MakeCipher(const Bytes& key, const Bytes& chain = Bytes(8, 0)) {
  CBlowfish cipher;
  cipher.Initialize(key.data(), static_cast<int>(key.size()), chain.data());
  return cipher;
}

// The text of the exception the call throws, or "nothing thrown".
template <typename Call>
std::string ErrorOf(Call call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "nothing thrown";
}

}  // namespace blowfish_test
