// Form values and service answers are outside input: any bytes must decode within the text,
// never grow in decoding, and encoding must decode back to the text's UTF-8 form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "codec/service_text.h"
#include "codec/url_codec.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// The UTF-8 form as URL decoding gives it back: every white space byte is a space.
std::string SpacesAsDecoded(std::string utf8) {
  for (char& c : utf8) {
    if (c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r') c = ' ';
  }
  return utf8;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const CUrlCodec codec;

  Check(codec.UrlDecode(input).size() <= input.size());
  Check(codec.Utf8ToAnsi(input).size() <= input.size());
  Check(codec.UrlDecodeToAnsi(input).size() <= input.size());
  Check(DecodeServiceText(input).size() <= input.size());

  const std::string utf8 = codec.AnsiToUtf8(input);
  Check(codec.UrlDecode(codec.UrlEncode(input)) == SpacesAsDecoded(utf8));
  return 0;
}
