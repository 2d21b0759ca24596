/*
 * Converts the design's 96-DPI coordinates to a monitor's DPI by scaling each edge with rounding,
 * then derives sizes and border thicknesses as differences of scaled edges. ScaledNinePartPatches
 * resolves the -1 margins and scales them separately for the picture's set and for the target. It
 * passes both borders to NinePartPatches.
 */
#include "ui/skin/scaled_geometry.h"

#include <cstdint>
#include <iterator>

namespace {

constexpr int kPictureSetDpis[] = {96, 144, 192};
constexpr int kPointsPerInch = 72;

int MulDivRounded(int value, int numerator, int denominator) {
  const std::int64_t product = static_cast<std::int64_t>(value) * numerator;
  const std::int64_t half = denominator / 2;
  // Rounds half away from zero by rounding the magnitude: (5, 144, 96) is 7.5 and becomes 8, and
  // -5 gives -8.
  return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// The thickness at dpi of the two borders of [start, start + length), margins given in the design.
struct Border {
  int first;
  int second;
};

Border ScaledBorder(int start, int length, int first, int second, int dpi) {
  const int end = start + length;
  // Each thickness is a difference of scaled edges, so it depends on where the box starts. At 144
  // DPI a border of 41 is 62 when the box starts at 0, but 61 (63 - 2) when it starts at 1.
  return {ScaleEdge(start + first, dpi) - ScaleEdge(start, dpi), ScaleEdge(end, dpi) - ScaleEdge(end - second, dpi)};
}

SkinMargins ScaledMargins(SkinMargins fixed, SkinBox box, int dpi) {
  const Border rows = ScaledBorder(box.y, box.height, fixed.top, fixed.bottom, dpi);
  const Border columns = ScaledBorder(box.x, box.width, fixed.left, fixed.right, dpi);
  return {rows.first, rows.second, columns.first, columns.second};
}

}  // namespace

int ScaleEdge(int value, int dpi) { return MulDivRounded(value, dpi, kDesignDpi); }

SkinBox ScaleBox(SkinBox box, int dpi) {
  const int x = ScaleEdge(box.x, dpi);
  const int y = ScaleEdge(box.y, dpi);
  return {x, y, ScaleEdge(box.x + box.width, dpi) - x, ScaleEdge(box.y + box.height, dpi) - y};
}

int PictureSetDpi(int dpi) {
  for (int set : kPictureSetDpis) {
    // Takes the first set at or above dpi: 120 gives 144, and 144 gives 144.
    if (dpi <= set) return set;
  }
  // Above the last set, for example at 240, the 192 set is used.
  return kPictureSetDpis[std::size(kPictureSetDpis) - 1];
}

std::vector<SkinPatch> ScaledNinePartPatches(int width, int height, SkinMargins margins, int pictureDpi, SkinBox target,
                                             int dpi) {
  const SkinMargins fixed = ResolveMargins(margins, width, height);
  const SkinBox picture{0, 0, width, height};
  const SkinBox scaledPicture = ScaleBox(picture, pictureDpi);
  return NinePartPatches(scaledPicture.width, scaledPicture.height, ScaledMargins(fixed, picture, pictureDpi),
                         ScaledMargins(fixed, target, dpi), ScaleBox(target, dpi));
}

// Nine points at 144 DPI give (1296 + 36) / 72 = 18, returned as -18.
int FontHeightAt(int points, int dpi) { return -MulDivRounded(points, dpi, kPointsPerInch); }
