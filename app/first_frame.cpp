/*
 * Turns a FirstFrame into a file and back: a format line, six name=value lines, a blank line, then
 * the PNG of the window's pixels. DecodeFirstFrame checks the format line, each field's range and
 * the PNG's stated size before it decodes any pixels, so a damaged or mismatched file gives
 * nothing instead of a wrong frame. ConfiguredFirstFrameSwitches supplies the switches part of the
 * setting from Config.ini.
 */
#include "app/first_frame.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <initializer_list>
#include <map>
#include <string_view>

#include "base/config.h"
#include "codec/png_writer.h"
#include "ui/skin/png_pixels.h"

namespace {

// A file that does not start with this line and a newline is refused.
constexpr std::string_view kFormatLine = "Tavrix first frame 1";
// A window's edge at most: far above the main window's at any scaling, and small enough that a
// picture of that size is a reasonable allocation.
constexpr int kLargestEdge = 8192;

// Decimal numbers separated by commas, as NumbersOf reads them.
std::string NumbersText(std::initializer_list<int> numbers) {
  std::string text;
  for (const int n : numbers) {
    if (!text.empty()) text += ',';
    text += std::to_string(n);
  }
  return text;
}

std::string RectText(const platform::Rect& r) { return NumbersText({r.left, r.top, r.right, r.bottom}); }

// Whole decimal numbers separated by commas, exactly `count` of them.
template <std::size_t N>
std::optional<std::array<int, N>> NumbersOf(std::string_view text) {
  // Each number but the last ends at the next comma, and the last takes the rest. "10,20,30,40"
  // gives 10, 20, 30, 40, while "10,20,,40" and "10,20,30,40," fail: from_chars must consume the
  // whole part, and the part must not be empty.
  std::array<int, N> numbers{};
  for (std::size_t i = 0; i < N; ++i) {
    const std::size_t comma = i + 1 < N ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view part = text.substr(0, comma);
    const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
    if (error != std::errc() || end != part.data() + part.size() || part.empty()) return std::nullopt;
    // The min keeps the last step from removing past the end.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  return numbers;
}

std::optional<platform::Rect> RectOf(std::string_view text) {
  const auto n = NumbersOf<4>(text);
  if (!n) return std::nullopt;
  const platform::Rect r{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
  // Width and height must each lie in 1 to 8192, which bounds the size of the decoded picture.
  if (r.Width() <= 0 || r.Height() <= 0 || r.Width() > kLargestEdge || r.Height() > kLargestEdge) return std::nullopt;
  return r;
}

// The header's "name=value" lines; nothing when a line has no '=' or a name comes twice.
std::optional<std::map<std::string, std::string, std::less<>>> HeaderFields(std::string_view header) {
  // The transparent comparator lets find take a string_view without building a string.
  std::map<std::string, std::string, std::less<>> fields;
  while (!header.empty()) {
    const std::size_t end = std::min(header.find('\n'), header.size());
    const std::string_view line = header.substr(0, end);
    header.remove_prefix(std::min(end + 1, header.size()));
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    if (!fields.emplace(std::string(line.substr(0, equals)), std::string(line.substr(equals + 1))).second) {
      return std::nullopt;
    }
  }
  return fields;
}

// The width and height a PNG's header states (its first chunk), read before anything is decoded.
bool StatesSize(std::span<const std::uint8_t> png, int width, int height) {
  // A PNG opens with an 8-byte signature, then the first chunk's 4-byte length and type. That puts
  // IHDR at 12, with its big-endian width and height at 16 and 20.
  if (png.size() < 24 || !HasPngSignature(png) || std::memcmp(png.data() + 12, "IHDR", 4) != 0) return false;
  const auto number = [&](std::size_t at) {
    return static_cast<std::uint32_t>(png[at]) << 24 | static_cast<std::uint32_t>(png[at + 1]) << 16 |
           static_cast<std::uint32_t>(png[at + 2]) << 8 | png[at + 3];
  };
  return number(16) == static_cast<std::uint32_t>(width) && number(20) == static_cast<std::uint32_t>(height);
}

}  // namespace

std::string ConfiguredFirstFrameSwitches() {
  // Each switch is "1" when its Config.ini value is nonzero, giving for example
  // "ready=1,boost=0,speed=1".
  const auto on = [](const char* key) { return ReadConfigInt("GeneralCfg", key, 0) != 0 ? "1" : "0"; };
  return std::string("ready=") + on("AutoPrepare") + ",boost=" + on("RunAdd") + ",speed=" + on("VerySuperMode");
}

std::string EncodeFirstFrame(const FirstFrame& frame) {
  const std::string picture = EncodePng(frame.window.Width(), frame.window.Height(), frame.pixels);
  // A picture that cannot be encoded gives an empty result, which DecodeFirstFrame refuses.
  if (picture.empty()) return {};
  const std::array<int, 4>& c = frame.corners;
  std::string text(kFormatLine);
  text += "\nversion=" + frame.setting.version + "\nswitches=" + frame.setting.switches +
          "\ndpi=" + std::to_string(frame.setting.dpi) + "\nwork=" + RectText(frame.setting.workArea) +
          "\nwindow=" + RectText(frame.window) + "\ncorners=" + NumbersText({c[0], c[1], c[2], c[3]}) + "\n\n";
  return text + picture;
}

std::optional<FirstFrame> DecodeFirstFrame(std::span<const std::uint8_t> bytes) {
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The first blank line ends the header, and the PNG bytes follow it.
  const std::size_t headerEnd = all.find("\n\n");
  if (headerEnd == std::string_view::npos || !all.starts_with(std::string(kFormatLine) + "\n")) return std::nullopt;
  // headerEnd points at the first of the two newlines, so the last field arrives without a newline
  // of its own.
  const auto fields = HeaderFields(all.substr(kFormatLine.size() + 1, headerEnd - kFormatLine.size() - 1));
  // Exactly six distinct names plus the six lookups below mean no unknown field is accepted.
  if (!fields || fields->size() != 6) return std::nullopt;
  FirstFrame frame;
  const auto field = [&](std::string_view name) -> const std::string* {
    const auto found = fields->find(name);
    return found != fields->end() ? &found->second : nullptr;
  };
  const std::string *version = field("version"), *switches = field("switches"), *dpi = field("dpi"),
                    *work = field("work"), *window = field("window"), *corners = field("corners");
  if (!version || !switches || !dpi || !work || !window || !corners) return std::nullopt;
  const auto dpiValue = NumbersOf<1>(*dpi);
  const auto workArea = RectOf(*work);
  const auto windowRect = RectOf(*window);
  const auto cornerValues = NumbersOf<4>(*corners);
  if (!dpiValue || (*dpiValue)[0] <= 0 || !workArea || !windowRect || !cornerValues) return std::nullopt;
  frame.setting = {*version, *switches, (*dpiValue)[0], *workArea};
  frame.window = *windowRect;
  frame.corners = *cornerValues;
  const std::span<const std::uint8_t> png = bytes.subspan(headerEnd + 2);
  // The stated size is checked first, so a picture of another size is refused without being
  // decoded.
  if (!StatesSize(png, frame.window.Width(), frame.window.Height())) return std::nullopt;
  std::optional<PngPixels> picture = DecodePng(png);
  if (!picture) return std::nullopt;
  frame.pixels = std::move(picture->pixels);
  // Clearing the top byte gives the 0x00RRGGBB form, so decoded pixels compare equal to freshly
  // captured ones.
  for (std::uint32_t& pixel : frame.pixels) pixel &= 0xFFFFFF;
  return frame;
}

bool SameFirstFrame(const FirstFrame& a, const FirstFrame& b) {
  return a.setting == b.setting && a.window == b.window && a.corners == b.corners && a.pixels == b.pixels;
}
