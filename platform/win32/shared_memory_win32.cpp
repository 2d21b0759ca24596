/*
 * Creates or joins a named read-write shared memory block backed by the page file, opens an
 * existing one with full access, and maps the first size bytes of a block into this process.
 */
#include <windows.h>

#include "platform/shared_memory.h"

namespace platform {

SharedMapping CreateSharedMapping(const std::string& name, std::uint32_t size) {
  SharedMapping mapping;
  mapping.handle = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, size, name.c_str());
  // GetLastError is read only after a handle came back; ERROR_ALREADY_EXISTS then means another
  // creator made the block first.
  mapping.alreadyExisted = mapping.handle != nullptr && GetLastError() == ERROR_ALREADY_EXISTS;
  return mapping;
}

void* OpenSharedMapping(const std::string& name) { return OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name.c_str()); }

void* MapSharedView(void* mapping, std::uint32_t size) {
  if (mapping == nullptr) return nullptr;
  return MapViewOfFile(mapping, FILE_MAP_ALL_ACCESS, 0, 0, size);
}

}  // namespace platform
