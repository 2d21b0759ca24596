#pragma once
// Named shared memory published for other processes of the same user.
// Handles are never closed: a block stays readable until the process ends.
#include <cstdint>
#include <string>

namespace platform {

struct SharedMapping {
  void* handle = nullptr;       // null when the block could not be created
  bool alreadyExisted = false;  // the name was taken: the handle refers to the existing block
};

SharedMapping CreateSharedMapping(const std::string& name, std::uint32_t size);

// Null when no block of that name exists.
void* OpenSharedMapping(const std::string& name);

// Read/write view of the first `size` bytes; null on failure.
void* MapSharedView(void* mapping, std::uint32_t size);

}  // namespace platform
