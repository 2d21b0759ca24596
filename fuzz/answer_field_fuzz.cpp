// The service's answer text is outside input: whatever the text and the name, GetField never
// throws, its value never holds "&", a value found is what stands in the text right after the
// first "name=" that begins a field, and nothing is found when no field begins with "name=".
// The input is the name's length (first byte, at most 15), the name, then the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "services/answer_field.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t nameLength = std::min<std::size_t>(data[0] % 16, size - 1);
  const std::string name(reinterpret_cast<const char*>(data + 1), nameLength);
  const std::string text(reinterpret_cast<const char*>(data + 1 + nameLength), size - 1 - nameLength);
  std::string value;
  try {
    value = GetField(text, name);
  } catch (...) {
    std::abort();
  }
  Check(value.find('&') == std::string::npos);
  const std::string fields = "&" + text;
  const std::string key = "&" + name + "=";
  const std::size_t at = fields.find(key);
  if (at == std::string::npos) {
    Check(value.empty());
    return 0;
  }
  const std::size_t start = at + key.size();
  Check(fields.compare(start, value.size(), value) == 0);
  const std::size_t after = start + value.size();
  Check(after == fields.size() || fields[after] == '&');
  return 0;
}
