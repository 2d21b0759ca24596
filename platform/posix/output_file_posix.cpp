#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/output_file.h"

namespace platform {

bool OutputFile::OpenHandle(const std::string& path) {
  handle_ = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
  return handle_ >= 0;
}

bool OutputFile::SeekToEnd() { return lseek(static_cast<int>(handle_), 0, SEEK_END) >= 0; }

bool OutputFile::Truncate() {
  return ftruncate(static_cast<int>(handle_), 0) == 0 && lseek(static_cast<int>(handle_), 0, SEEK_SET) == 0;
}

bool OutputFile::WriteThrough(const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = write(static_cast<int>(handle_), data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void OutputFile::ReleaseHandle() { close(static_cast<int>(handle_)); }

}  // namespace platform
