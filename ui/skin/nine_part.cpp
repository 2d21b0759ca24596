/*
 * Cuts a picture into a three-by-three grid by its borders and maps each cell to a target box.
 * Corners keep their size, edge cells stretch along one axis and the centre along both. Negative
 * margins are resolved first, and cells of zero size are left out.
 */
#include "ui/skin/nine_part.h"

#include <algorithm>

namespace {

struct Split {
  int first;
  int second;
};

Split ResolvePair(int first, int second, int size) {
  // With both sides negative, size 21 gives 10 and 10, leaving a middle of one pixel.
  if (first < 0 && second < 0) return {(size - 1) / 2, (size - 1) / 2};
  // One negative side takes the rest minus one: size 20 with second 4 gives first 15.
  if (first < 0) first = size - second - 1;
  if (second < 0) second = size - first - 1;
  first = std::clamp(first, 0, size);
  // The second side is clamped so the two sides never add up to more than the size.
  second = std::clamp(second, 0, size - first);
  return {first, second};
}

// Start and length of the three bands along one axis, in the picture and in the target. A border
// that does not fit keeps its outer part.
struct Bands {
  int sourceStart[3];
  int sourceLength[3];
  int targetStart[3];
  int targetLength[3];
};

// The part of a picture border of pictureLength shown in shownLength of a target border of targetLength.
int ShownPart(int pictureLength, int shownLength, int targetLength) {
  // For example, a picture border of 8 with 10 of a 16 target border shown gives (80 + 8) / 16 =
  // 5. A zero target border returns the whole border, so there is no division by zero.
  if (shownLength >= targetLength) return pictureLength;
  return (pictureLength * shownLength + targetLength / 2) / targetLength;
}

Bands AxisBands(int size, Split picture, Split border, int targetStart, int targetLength) {
  // When the target is smaller than both borders, the head is served first and the tail gets what
  // is left.
  const int head = std::min(border.first, targetLength);
  const int tail = std::min(border.second, targetLength - head);
  const int pictureHead = ShownPart(picture.first, head, border.first);
  const int pictureTail = ShownPart(picture.second, tail, border.second);
  // The tail's source starts at size minus the shown part, so the outer pixels of the border are
  // the ones kept.
  return Bands{{0, picture.first, size - pictureTail},
               {pictureHead, size - picture.first - picture.second, pictureTail},
               {targetStart, targetStart + head, targetStart + targetLength - tail},
               {head, targetLength - head - tail, tail}};
}

}  // namespace

SkinMargins ResolveMargins(SkinMargins margins, int width, int height) {
  // A negative picture size counts as 0.
  const Split vertical = ResolvePair(margins.top, margins.bottom, std::max(height, 0));
  const Split horizontal = ResolvePair(margins.left, margins.right, std::max(width, 0));
  return {vertical.first, vertical.second, horizontal.first, horizontal.second};
}

std::vector<SkinPatch> NinePartPatches(int width, int height, SkinMargins margins, SkinBox target) {
  const SkinMargins fixed = ResolveMargins(margins, width, height);
  return NinePartPatches(width, height, fixed, fixed, target);
}

std::vector<SkinPatch> NinePartPatches(int width, int height, SkinMargins pictureBorder, SkinMargins targetBorder,
                                       SkinBox target) {
  std::vector<SkinPatch> patches;
  // An empty picture or target yields no patches.
  if (width <= 0 || height <= 0 || target.width <= 0 || target.height <= 0) return patches;
  const Bands rows = AxisBands(height, {pictureBorder.top, pictureBorder.bottom},
                               {targetBorder.top, targetBorder.bottom}, target.y, target.height);
  const Bands columns = AxisBands(width, {pictureBorder.left, pictureBorder.right},
                                  {targetBorder.left, targetBorder.right}, target.x, target.width);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const SkinBox source{columns.sourceStart[column], rows.sourceStart[row], columns.sourceLength[column],
                           rows.sourceLength[row]};
      const SkinBox place{columns.targetStart[column], rows.targetStart[row], columns.targetLength[column],
                          rows.targetLength[row]};
      // Cells of zero size are skipped, for example the centre when the borders fill the target.
      if (source.width > 0 && source.height > 0 && place.width > 0 && place.height > 0) {
        patches.push_back({source, place});
      }
    }
  }
  return patches;
}
