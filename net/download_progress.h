#pragma once
// The record of one progress message of the download engine; it lives only while the
// receiver handles the message.
#include <cstdint>
#include <string>

// The first response sends kinds 2, 1 and 3 in a row; every body block then sends 3.
enum : int { kProgressSize = 1, kProgressStart = 2, kProgressData = 3 };

// wParam of every progress message.
constexpr std::uintptr_t kProgressWParam = 2;

struct DownloadProgress {
  int kind;
  std::uint32_t total;
  std::uint32_t done;
  std::string fileName;
  std::uint32_t user1;
  std::uint32_t user2;
  std::uint32_t user3;
};
