/*
 * Opens the named shared block that tells a starting instance whether another one runs. It also
 * reads and writes the main window handle kept in the block's first four bytes.
 */
#include "app/instance_block.h"

#include "platform/shared_memory.h"

InstanceBlock OpenInstanceBlock(const char* name) {
  InstanceBlock block;
  const platform::SharedMapping created = platform::CreateSharedMapping(name, kInstanceMappingSize);
  block.mapping = created.handle;
  // When the name already existed, the block is opened by name and this process is marked as the
  // second instance.
  if (created.alreadyExisted) {
    block.mapping = platform::OpenSharedMapping(name);
    block.anotherInstanceRuns = true;
  }
  block.view = static_cast<unsigned char*>(platform::MapSharedView(block.mapping, kInstanceMappingSize));
  return block;
}

std::uint32_t PublishedWindow(const InstanceBlock& block) {
  if (block.view == nullptr) return 0;
  const unsigned char* p = block.view;
  // Bytes are assembled low byte first, so the value does not depend on the host's byte order:
  // bytes 45 23 01 00 read as 0x00012345.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void PublishOwnWindow(const InstanceBlock& block, std::uint32_t window) {
  if (block.view == nullptr) return;
  unsigned char* p = block.view;
  p[0] = static_cast<unsigned char>(window);
  p[1] = static_cast<unsigned char>(window >> 8);
  p[2] = static_cast<unsigned char>(window >> 16);
  p[3] = static_cast<unsigned char>(window >> 24);
}
