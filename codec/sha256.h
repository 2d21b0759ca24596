#pragma once
// SHA-256 (FIPS 180-4): the digest of a downloaded release, compared with the one its service
// announces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CSha256 {
 public:
  CSha256();
  // Adds the bytes to the message; may be called any number of times.
  void Update(const void* data, std::size_t size);
  // The digest of everything added; the object is then spent.
  std::array<std::uint8_t, 32> Finish();

 private:
  void Compress(const std::uint8_t* block);

  std::array<std::uint32_t, 8> m_state;
  std::array<std::uint8_t, 64> m_block{};
  std::size_t m_nBlockUsed = 0;
  std::uint64_t m_nTotalBytes = 0;
};

// The digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view data);
std::string DigestHex(const std::array<std::uint8_t, 32>& digest);
