/*
 * A named shared mapping tells whether another copy of the tool runs, and holds one window value
 * at a fixed offset that copies publish and read. OpenInstanceBlock comes first; the other calls
 * answer 0 or store nothing without its view.
 */
#include "base/instance_block.h"

#include "platform/shared_memory.h"

InstanceBlock OpenInstanceBlock(const char* name) {
  InstanceBlock block;
  const platform::SharedMapping created = platform::CreateSharedMapping(name, kInstanceMappingSize);
  block.mapping = created.handle;
  // The handle from the create call is replaced by an open of the existing mapping, and the block
  // is marked as the second copy.
  if (created.alreadyExisted) {
    block.mapping = platform::OpenSharedMapping(name);
    block.anotherInstanceRuns = true;
  }
  block.view = static_cast<unsigned char*>(platform::MapSharedView(block.mapping, kInstanceMappingSize));
  return block;
}

namespace {

std::atomic_ref<std::uint32_t> WindowSlot(const InstanceBlock& block) {
  return std::atomic_ref<std::uint32_t>(*reinterpret_cast<std::uint32_t*>(block.view + kInstanceWindowOffset));
}

}  // namespace

std::uint32_t PublishedWindow(const InstanceBlock& block) {
  if (block.view == nullptr) return 0;
  return WindowSlot(block).load();
}

void PublishOwnWindow(const InstanceBlock& block, std::uint32_t window) {
  if (block.view == nullptr) return;
  WindowSlot(block).store(window);
}
