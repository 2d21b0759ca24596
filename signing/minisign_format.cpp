/*
 * Turns minisign key and signature text into fixed-size fields, and gives nullopt on any mismatch
 * rather than a partial result. Each parser takes exactly its expected lines through LeadingLines
 * and checks the comment prefixes. It then decodes each Base64 line through DecodeExactly into a
 * buffer laid out as a two-byte algorithm tag, an eight-byte key id, and then the 32-byte key or
 * the 64-byte signature.
 */
#include "signing/minisign_format.h"

#include <sodium.h>

#include <cstring>
#include <vector>

#include "codec/text_lines.h"

namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
// Keys and pure signatures carry the same tag; only a prehashed signature uses the capitalised
// one, which is how ParseSignature tells them apart.
constexpr std::string_view kKeyAlgorithm = "Ed";
constexpr std::string_view kPureAlgorithm = "Ed";
constexpr std::string_view kPrehashedAlgorithm = "ED";

// The first `count` lines without their ends; false when fewer, or when a later line carries text.
bool LeadingLines(std::string_view text, std::size_t count, std::vector<std::string_view>& lines) {
  lines = SplitLines(text).lines;
  if (lines.size() < count) return false;
  for (std::size_t i = count; i < lines.size(); ++i) {
    if (!lines[i].empty()) return false;
  }
  // Drops the empty trailing lines, so callers index only the expected ones.
  lines.resize(count);
  return true;
}

// Exactly `size` bytes from padded standard Base64, the whole line consumed.
bool DecodeExactly(std::string_view line, std::uint8_t* bytes, std::size_t size) {
  std::size_t decoded = 0;
  const char* end = nullptr;
  // Decoding fails when the text holds more than size bytes. decoded == size then rejects shorter
  // payloads, and since no characters are ignored, the end check rejects anything left after the
  // padding.
  return sodium_base642bin(bytes, size, line.data(), line.size(), nullptr, &decoded, &end,
                           sodium_base64_VARIANT_ORIGINAL) == 0 &&
         decoded == size && end == line.data() + line.size();
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace

std::optional<MinisignPublicKey> ParsePublicKey(std::string_view text) {
  std::vector<std::string_view> lines;
  if (!LeadingLines(text, 2, lines) || !StartsWith(lines[0], kUntrustedPrefix)) return std::nullopt;
  // 2 + 8 + 32 = 42 bytes: algorithm tag, key id, Ed25519 key.
  std::uint8_t raw[2 + 8 + 32];
  if (!DecodeExactly(lines[1], raw, sizeof raw) || std::memcmp(raw, kKeyAlgorithm.data(), 2) != 0) return std::nullopt;
  MinisignPublicKey key;
  std::memcpy(key.keyId.data(), raw + 2, key.keyId.size());
  std::memcpy(key.key.data(), raw + 10, key.key.size());
  return key;
}

std::optional<MinisignSignature> ParseSignature(std::string_view text) {
  std::vector<std::string_view> lines;
  if (!LeadingLines(text, 4, lines) || !StartsWith(lines[0], kUntrustedPrefix) ||
      !StartsWith(lines[2], kTrustedPrefix)) {
    return std::nullopt;
  }
  std::uint8_t raw[2 + 8 + 64];
  MinisignSignature signature;
  if (!DecodeExactly(lines[1], raw, sizeof raw) ||
      !DecodeExactly(lines[3], signature.globalSignature.data(), signature.globalSignature.size())) {
    return std::nullopt;
  }
  const std::string_view algorithm(reinterpret_cast<const char*>(raw), 2);
  if (algorithm != kPureAlgorithm && algorithm != kPrehashedAlgorithm) return std::nullopt;
  signature.prehashed = algorithm == kPrehashedAlgorithm;
  std::memcpy(signature.keyId.data(), raw + 2, signature.keyId.size());
  std::memcpy(signature.signature.data(), raw + 10, signature.signature.size());
  // Kept verbatim after the prefix, because the global signature is checked over the signature
  // bytes followed by exactly this text.
  signature.trustedComment = std::string(lines[2].substr(kTrustedPrefix.size()));
  return signature;
}
