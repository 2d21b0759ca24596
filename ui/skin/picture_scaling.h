#pragma once
// A picture of one of the drawn sets (1x, 1.5x, 2x) at a DPI between two sets: each state of a strip
// takes the design's size at that DPI, averaged down from the larger set so it stays smooth.
#include <string>

#include "ui/skin/png_pixels.h"

// The resource type of pictureType's set for setDpi: "PNG" at 96 DPI, "PNG150" and "PNG200" for
// the 1.5x and 2x sets.
std::string PictureSetType(const std::string& pictureType, int setDpi);

// The design's length of a length drawn for setDpi.
int DesignLength(int setLength, int setDpi);

// A picture drawn for setDpi, of `states` states side by side, at dpi (at most setDpi): each
// state the design's size scaled to dpi, every target pixel the average of the source area it
// covers. The picture itself when dpi is setDpi.
PngPixels ScalePictureDown(const PngPixels& picture, int states, int setDpi, int dpi);
