// Shared memory on Linux through POSIX shared memory objects ("/" + name).
// A handle is the descriptor plus one, so that null means none.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/shared_memory.h"

namespace platform {
namespace {

// Each '/' after the leading slash becomes '_', so "a/b" opens "/a_b", a name with no slash past
// the first.
std::string PosixName(const std::string& name) {
  std::string result = "/";
  for (char c : name) result += (c == '/') ? '_' : c;
  return result;
}

// For example, descriptor 0 gives handle value 1, and AsDescriptor(1) gives back 0.
void* AsHandle(int fd) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1); }

int AsDescriptor(void* handle) { return static_cast<int>(reinterpret_cast<std::intptr_t>(handle) - 1); }

}  // namespace

SharedMapping CreateSharedMapping(const std::string& name, std::uint32_t size) {
  SharedMapping mapping;
  // Because of O_EXCL, only the process that creates the block sets its size. A later creator
  // opens the existing block and leaves its size as it is.
  int fd = shm_open(PosixName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0 && errno == EEXIST) {
    fd = shm_open(PosixName(name).c_str(), O_RDWR, 0600);
    mapping.alreadyExisted = fd >= 0;
  } else if (fd >= 0 && ftruncate(fd, size) != 0) {
    close(fd);
    shm_unlink(PosixName(name).c_str());
    fd = -1;
  }
  if (fd >= 0) mapping.handle = AsHandle(fd);
  return mapping;
}

void* OpenSharedMapping(const std::string& name) {
  const int fd = shm_open(PosixName(name).c_str(), O_RDWR, 0600);
  return fd < 0 ? nullptr : AsHandle(fd);
}

void* MapSharedView(void* mapping, std::uint32_t size) {
  if (mapping == nullptr) return nullptr;
  const int fd = AsDescriptor(mapping);
  struct stat info {};
  // A block smaller than the view, such as one created elsewhere with a smaller size, gives null
  // rather than a mapping past its end.
  if (fstat(fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) < size) return nullptr;
  void* view = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  return view == MAP_FAILED ? nullptr : view;
}

}  // namespace platform
