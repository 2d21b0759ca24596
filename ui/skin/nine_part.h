#pragma once
// Nine-part stretch of a skin picture: the corners keep their size, the edges stretch along
// their length and the middle in both directions.
#include <vector>

// Fixed border of a picture in pixels; -1 derives a margin from the picture's size.
struct SkinMargins {
  int top = -1;
  int bottom = -1;
  int left = -1;
  int right = -1;
};

struct SkinBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const SkinBox&) const = default;
};

// One piece of the picture and where it is drawn.
struct SkinPatch {
  SkinBox source;
  SkinBox target;
  bool operator==(const SkinPatch&) const = default;
};

// Both margins of a pair at -1 split the picture at its centre, each taking (size - 1) / 2;
// one of them at -1 takes what the other leaves but for one pixel. Margins never exceed the size.
SkinMargins ResolveMargins(SkinMargins margins, int width, int height);

// The pieces that cover target with the picture; pieces of zero size are left out. A target
// smaller than the fixed border shows the outer part of each border, as much as fits.
std::vector<SkinPatch> NinePartPatches(int width, int height, SkinMargins margins, SkinBox target);

// The same for a picture drawn at another scale than the target: the picture's border and the
// border drawn in the target differ in thickness, both given in pixels (no -1). A target smaller
// than its border shows the outer part of each picture border in proportion.
std::vector<SkinPatch> NinePartPatches(int width, int height, SkinMargins pictureBorder, SkinMargins targetBorder,
                                       SkinBox target);
