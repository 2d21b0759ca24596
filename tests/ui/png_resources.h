#pragma once
// The PNG resources of the running program and GDI+'s own decoding of a picture: what the skin's
// decoding is checked and measured against.
#include <windows.h>
#include <gdiplus.h>

#include <cstdint>
#include <span>
#include <vector>

#include "ui/skin/png_pixels.h"

std::vector<UINT> PngResourceIds();

// The bytes of resource `id` of the type; empty when there is none.
std::span<const std::uint8_t> ResourceBytes(UINT id, LPCSTR type);

// The picture's pixels as premultiplied ARGB; no pixels when GDI+ cannot read them.
PngPixels PremultipliedPixels(Gdiplus::Bitmap& picture);

// GDI+ alone: the picture decoded from its bytes and read as premultiplied ARGB; no pixels when
// GDI+ refuses it.
PngPixels GdiplusPixels(std::span<const std::uint8_t> bytes);
