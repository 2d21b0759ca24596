// A downloaded release's program is outside data: any bytes must be read without a read past them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "companions/updater/pe_version.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ReadFileVersion(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
