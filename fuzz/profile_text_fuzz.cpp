// Hand-edited settings files are outside input: any bytes must parse and edit safely,
// and a key that was just set must read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile_text.h"

namespace {

bool IsPlainName(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Layout: section '\n' key '\n' value '\n' file image.
  const auto a = input.find('\n');
  const auto b = a == std::string_view::npos ? a : input.find('\n', a + 1);
  const auto c = b == std::string_view::npos ? b : input.find('\n', b + 1);
  if (c == std::string_view::npos) {
    profile_text::FindValue(input, "s", "a");
    profile_text::ParseProfileInt(input);
    return 0;
  }
  const std::string_view section = input.substr(0, a);
  const std::string_view key = input.substr(a + 1, b - a - 1);
  const std::string_view value = input.substr(b + 1, c - b - 1);
  const std::string_view file = input.substr(c + 1);

  profile_text::FindValue(file, section, key);
  const std::string edited = profile_text::SetValue(file, section, key, value);
  if (IsPlainName(section) && IsPlainName(key) && IsPlainName(value)) {
    const auto readBack = profile_text::FindValue(edited, section, key);
    if (!readBack || *readBack != value) std::abort();
  }
  return 0;
}
