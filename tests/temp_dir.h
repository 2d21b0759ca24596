/*
 * Gives each test its own directory under the system temporary path, named from a steady-clock
 * tick count and a counter so two directories made in the same tick still differ. The directory is
 * removed with everything in it when the object is destroyed, and errors are ignored. Copying is
 * deleted, so only one object removes a directory. WriteBytes replaces a file's contents in binary
 * mode, and ReadBytes returns nullopt when the file cannot be opened.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class TempDir {
 public:
  TempDir() {
    static int counter = 0;
    const auto base = std::filesystem::temp_directory_path();
    const std::string stamp = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
    path_ = base / ("tavrix-test-" + stamp + "-" + std::to_string(++counter));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory with a trailing separator, ready for a file name.
  std::string Prefix() const { return (path_ / "").string(); }
  std::string File(const std::string& name) const { return Prefix() + name; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::optional<std::string> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}
