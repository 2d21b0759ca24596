#include <iconv.h>

#include <string_view>

#include "platform/code_page.h"

namespace platform {
namespace {

const iconv_t kNoDescriptor = reinterpret_cast<iconv_t>(-1);

// One direction of conversion, opened once per thread: a descriptor must not be shared.
class Converter {
 public:
  Converter(const char* to, const char* from) : descriptor_(iconv_open(to, from)) {}
  ~Converter() {
    if (descriptor_ != kNoDescriptor) iconv_close(descriptor_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // What the input converts to, up to its first invalid or incomplete byte.
  std::string Convert(std::string_view input) {
    if (descriptor_ == kNoDescriptor) return {};
    iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[8];
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(descriptor_, &in, &inLeft, &out, &outLeft);
    return std::string(buffer, out);
  }

 private:
  iconv_t descriptor_;
};

}  // namespace

char16_t AnsiPairToUtf16(char lead, char trail) {
  thread_local Converter toUtf16("UTF-16LE", "GBK");
  const char bytes[2] = {lead, trail};
  const std::string units = toUtf16.Convert(std::string_view(bytes, 2));
  if (units.size() < 2) return u'?';
  return static_cast<char16_t>(static_cast<unsigned char>(units[0]) | static_cast<unsigned char>(units[1]) << 8);
}

std::string Utf16ToAnsi(char16_t unit) {
  thread_local Converter toAnsi("GBK", "UTF-16LE");
  const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  std::string ansi = toAnsi.Convert(std::string_view(bytes, 2));
  return ansi.empty() ? "?" : ansi;
}

}  // namespace platform
