/*
 * Scales a strip of state pictures down from a larger drawn set to a DPI between sets by averaging
 * areas. ScalePictureDown first sizes each state from its design length. ColumnsDown then averages
 * that state's columns into an intermediate buffer, and RowsDown averages its rows into the
 * result. Because each pass works on one state at a time, a state never takes pixels from its
 * neighbours. Each target pixel's channels are the coverage-weighted average of the source pixels
 * under its span.
 */
#include "ui/skin/picture_scaling.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "ui/skin/scaled_geometry.h"

namespace {

using Channels = std::array<double, 4>;

// Alpha comes first, then red, green and blue, as in the 0xAARRGGBB layout; Join packs them back
// in the same order.
Channels Split(std::uint32_t pixel) {
  return {static_cast<double>(pixel >> 24), static_cast<double>((pixel >> 16) & 0xFF),
          static_cast<double>((pixel >> 8) & 0xFF), static_cast<double>(pixel & 0xFF)};
}

std::uint32_t Join(const Channels& c) {
  std::uint32_t pixel = 0;
  // Each channel is rounded and clamped to 0..255 before packing, so a value past the byte range
  // cannot spill into the next channel.
  for (double value : c) pixel = (pixel << 8) | static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
  return pixel;
}

// How much of source pixel i the target span [from, to) covers, for each source pixel it touches.
template <typename Visit>
void ForEachCovered(double from, double to, Visit visit) {
  // For [1.5, 3) this visits pixel 1 with 0.5 and pixel 2 with 1; the loop stops at 3 because i <
  // to.
  for (int i = static_cast<int>(std::floor(from)); i < to; ++i) {
    const double covered = std::min(to, i + 1.0) - std::max(from, static_cast<double>(i));
    if (covered > 0) visit(i, covered);
  }
}

// The average of the source samples, read by at(i), over the span [from, to).
template <typename At>
Channels Averaged(double from, double to, At at) {
  Channels sum{};
  ForEachCovered(from, to, [&](int i, double covered) {
    const Channels c = Split(at(i));
    for (int k = 0; k < 4; ++k) sum[k] += c[k] * covered;
  });
  // Dividing the weighted sum by the span's length makes it an average, so spans of any width give
  // channels in the source's range.
  for (double& value : sum) value /= to - from;
  return sum;
}

// The columns [left, left + width) of picture averaged to targetWidth columns, rows kept.
std::vector<std::uint32_t> ColumnsDown(const PngPixels& picture, int left, int width, int targetWidth) {
  std::vector<std::uint32_t> out(static_cast<std::size_t>(targetWidth) * picture.height);
  // With 32 columns to 24 the step is 4/3: target column 0 covers source column 0 fully and a
  // third of column 1.
  const double step = static_cast<double>(width) / targetWidth;
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * picture.width + left;
    for (int x = 0; x < targetWidth; ++x) {
      out[static_cast<std::size_t>(y) * targetWidth + x] =
          Join(Averaged(x * step, (x + 1) * step, [&](int i) { return row[i]; }));
    }
  }
  return out;
}

// Rows of width columns averaged from height to targetHeight, written into the target at column left.
void RowsDown(const std::vector<std::uint32_t>& columns, int width, int height, PngPixels& target, int left) {
  // The step uses the source's full height and the target's full height, since every state is as
  // high as the picture.
  const double step = static_cast<double>(height) / target.height;
  for (int y = 0; y < target.height; ++y) {
    for (int x = 0; x < width; ++x) {
      target.pixels[static_cast<std::size_t>(y) * target.width + left + x] = Join(
          Averaged(y * step, (y + 1) * step, [&](int i) { return columns[static_cast<std::size_t>(i) * width + x]; }));
    }
  }
}

}  // namespace

std::string PictureSetType(const std::string& pictureType, int setDpi) {
  if (setDpi <= kDesignDpi) return pictureType;
  // For 144 this gives 144 * 100 / 96 = 150, the suffix of the 1.5x set.
  return pictureType + std::to_string(setDpi * 100 / kDesignDpi);
}

int DesignLength(int setLength, int setDpi) {
  // Rounds to nearest: 32 pixels of the 192 set give (32 * 96 + 96) / 192 = 16.
  return static_cast<int>((static_cast<std::int64_t>(setLength) * kDesignDpi + setDpi / 2) / setDpi);
}

PngPixels ScalePictureDown(const PngPixels& picture, int states, int setDpi, int dpi) {
  // When there is nothing to scale down, or the width cannot be split into equal states, the
  // picture comes back unchanged.
  if (dpi >= setDpi || states < 1 || picture.width % states != 0) return picture;
  const int stateWidth = picture.width / states;
  // Sizes come from the design length, so they match what ScaleEdge gives the rest of the
  // geometry. A 32-pixel state of the 192 set at 144 DPI is 16 design pixels, which become 24
  // target pixels; max keeps at least one.
  const int targetStateWidth = std::max(1, ScaleEdge(DesignLength(stateWidth, setDpi), dpi));
  PngPixels scaled;
  scaled.width = targetStateWidth * states;
  scaled.height = std::max(1, ScaleEdge(DesignLength(picture.height, setDpi), dpi));
  scaled.pixels.resize(static_cast<std::size_t>(scaled.width) * scaled.height);
  for (int state = 0; state < states; ++state) {
    const std::vector<std::uint32_t> columns = ColumnsDown(picture, state * stateWidth, stateWidth, targetStateWidth);
    RowsDown(columns, targetStateWidth, picture.height, scaled, state * targetStateWidth);
  }
  return scaled;
}
