#pragma once
// A file written block by block: opened for writing, created when missing, its contents kept;
// others may read it meanwhile but not write it (where the system has share modes). Small
// writes are gathered in memory and reach the system in large ones.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile() { Close(); }
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  bool Open(const std::string& path);
  bool SeekToEnd();
  // Empties the file; the next write goes to its start.
  bool Truncate();
  // False when the system refused bytes (those still gathered are then lost).
  bool Write(const void* data, std::uint32_t length);
  // Hands every gathered byte to the system and closes; false when a byte could not be written.
  bool Close();

 private:
  bool Flush();
  // The system's calls, one adapter per build.
  bool OpenHandle(const std::string& path);
  bool WriteThrough(const char* data, std::size_t length);
  void ReleaseHandle();

  std::intptr_t handle_ = -1;
  std::vector<char> pending_;
};

// The file holds exactly `bytes` afterwards (made when missing); false when a byte could not be
// written.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

}  // namespace platform
