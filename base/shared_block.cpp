/*
 * Publishes a fixed-size record in a named shared mapping, and copies the record in only when this
 * call creates the mapping.
 */
#include "base/shared_block.h"

#include <algorithm>
#include <cstring>

#include "platform/shared_memory.h"

void CSharedBlock::Publish(std::uint32_t size, const char* name, const void* block) {
  m_hMapping = platform::OpenSharedMapping(name);
  // An existing block is kept as it is, and m_pView then stays null.
  if (m_hMapping != nullptr) return;
  m_hMapping = platform::CreateSharedMapping(name, size).handle;
  m_pView = platform::MapSharedView(m_hMapping, size);
  if (m_pView != nullptr) std::memcpy(m_pView, block, std::min(size, kSharedRecordSize));
}
