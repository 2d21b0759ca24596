// Signature files come with the downloads they sign: any bytes must be read without a read past them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "signing/minisign_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ParseSignature(text);
  ParsePublicKey(text);
  return 0;
}
