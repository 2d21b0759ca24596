/*
 * Shortens user names for the login panel by counting GBK characters rather than bytes, so no cut
 * falls inside a double-byte character.
 */
#include "services/login_name.h"

#include <cstddef>

namespace {

constexpr std::size_t kWholeNameLimit = 15;
constexpr std::size_t kShortenedLength = 12;

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

std::size_t CharacterBytes(const std::string& text, std::size_t at) {
  // A lead byte in the last position counts as one byte, so the position never runs past the end
  // of the text.
  return IsLeadByte(static_cast<unsigned char>(text[at])) && at + 1 < text.size() ? 2 : 1;
}

// The byte length of the text's first `count` characters; the whole text when it has fewer.
std::size_t PrefixBytes(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t n = 0; n < count && at < text.size(); ++n) {
    at += CharacterBytes(text, at);
  }
  return at;
}

}  // namespace

std::string LoginDisplayName(const std::string& name) {
  // A name of 16 single-byte characters: its first 15 characters take 15 bytes, not 16, so it
  // keeps its first 12 and gains "...".
  if (PrefixBytes(name, kWholeNameLimit) == name.size()) return "[tvo]" + name;
  return "[tvo]" + name.substr(0, PrefixBytes(name, kShortenedLength)) + "...";
}

std::string FitLoginName(const std::string& name, std::size_t bytes) {
  std::size_t at = 0;
  while (at < name.size() && at + CharacterBytes(name, at) <= bytes) at += CharacterBytes(name, at);
  return name.substr(0, at);
}
