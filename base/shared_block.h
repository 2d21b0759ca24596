#pragma once
// A record published under a name for another process (the updater reads the update record).
#include <cstdint>

constexpr std::uint32_t kSharedRecordSize = 2288;

class CSharedBlock {
 public:
  // Publishes the 2288-byte record under the name. When a block of that name already exists
  // it is only opened and left as it is. Never more than `size` bytes are copied.
  void Publish(std::uint32_t size, const char* name, const void* block);

  void* m_hMapping = nullptr;
  void* m_pView = nullptr;
};
