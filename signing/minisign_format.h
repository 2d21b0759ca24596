#pragma once
// minisign's public key and signature files, as its documentation gives them: a line
// "untrusted comment: ..." and a line of Base64, the signature followed by a line
// "trusted comment: ..." and the Base64 of the global signature over signature and trusted comment.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId keyId{};
  std::array<std::uint8_t, 32> key{};  // Ed25519
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": over the file's BLAKE2b-512 digest; "Ed": over the file's bytes
  MinisignKeyId keyId{};
  std::array<std::uint8_t, 64> signature{};
  std::string trustedComment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> globalSignature{};
};

// Lines end with "\n" or "\r\n"; anything but empty lines after the last expected one is refused.
std::optional<MinisignPublicKey> ParsePublicKey(std::string_view text);
std::optional<MinisignSignature> ParseSignature(std::string_view text);
