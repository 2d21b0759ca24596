#pragma once
// Files that nginx serves to one test, with names no other test uses.
#include <chrono>
#include <ctime>
#include <string>

#include "platform/files.h"
#include "tests/net/net_peers.h"
#include "tests/temp_dir.h"

// The time the served files were last changed.
inline constexpr std::time_t kServedTime = 1622973600;  // Sun, 06 Jun 2021 10:00:00 GMT

// A file that nginx serves, unique to this test, removed afterwards.
class ServedFile {
 public:
  ServedFile(const std::string& name, const std::string& bytes, std::time_t modified)
      : path_(Peers()->nginxRoot + "/" + name), url_(NginxUrl("/" + name)) {
    Replace(bytes, modified);
  }
  ~ServedFile() { platform::RemoveFile(path_); }
  void Replace(const std::string& bytes, std::time_t modified) const {
    WriteBytes(path_, bytes);
    platform::SetFileModifiedTime(path_, modified);
  }
  const std::string& Url() const { return url_; }

 private:
  std::string path_;
  std::string url_;
};

inline std::string UniqueName(const char* stem) {
  static int counter = 0;
  return stem + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" +
         std::to_string(++counter) + ".bin";
}
