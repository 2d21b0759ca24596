#pragma once
// The generated bodies of the test service: byte i of every such body, so that a test can tell
// a byte that landed at the wrong offset.
#include <cstdint>
#include <string>

namespace testservice {

// Bodies of different seeds differ at almost every offset.
inline unsigned char PatternByte(std::uint64_t offset, std::uint32_t seed = 0) {
  return static_cast<unsigned char>(((static_cast<std::uint32_t>(offset) + seed * 40503u) * 2654435761u) >> 24);
}

inline std::string PatternBytes(std::uint64_t from, std::uint64_t length, std::uint32_t seed = 0) {
  std::string bytes(length, '\0');
  for (std::uint64_t i = 0; i < length; ++i) bytes[i] = static_cast<char>(PatternByte(from + i, seed));
  return bytes;
}

}  // namespace testservice
