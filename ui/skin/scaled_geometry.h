#pragma once
// The design's 96-DPI geometry at a monitor's DPI. Every edge is scaled and rounded on its own and
// sizes follow from the edges, so boxes that meet at 96 DPI meet at every scale, without seams.
#include <vector>

#include "ui/skin/nine_part.h"

constexpr int kDesignDpi = 96;

// A coordinate or length of the design at dpi, rounded half away from zero as MulDiv rounds.
int ScaleEdge(int value, int dpi);

// A box of the design at dpi: its edges scaled, its size the distance between them.
SkinBox ScaleBox(SkinBox box, int dpi);

// The DPI of the set of pictures drawn for dpi: the nearest set at or above it (1x, 1.5x, 2x),
// the largest beyond 200 %.
int PictureSetDpi(int dpi);

// A picture of the design's size (width, height) drawn for pictureDpi, nine-part stretched over
// target, a box of the design, at dpi. The picture's border and the border drawn are the design's
// margins scaled to the picture's and to the target's DPI, the target's from its scaled edges.
std::vector<SkinPatch> ScaledNinePartPatches(int width, int height, SkinMargins margins, int pictureDpi, SkinBox target,
                                             int dpi);

// The height of a font of the design's points at dpi, as LOGFONT takes it (negative: the
// character's height).
int FontHeightAt(int points, int dpi);
