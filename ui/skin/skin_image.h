#pragma once
// Pictures of the skin from the program's resources or from memory, held as 32-bit premultiplied
// GDI+ bitmaps (start-up keeps GDI+ running) for fast drawing. The artwork's kind of PNG is decoded
// by png_pixels; every other picture by GDI+.
#include <windows.h>
#include <gdiplus.h>

#include <cstddef>
#include <memory>
#include <string>

using SkinPicture = std::unique_ptr<Gdiplus::Bitmap>;

// The picture of resource nID: a Windows bitmap for the type "Bitmap", otherwise the raw bytes of
// a resource of that type (the tool uses "PNG"). Nothing for 0, a missing resource or bad data.
SkinPicture LoadSkinImage(UINT nID, LPCSTR type, Gdiplus::RotateFlipType rotate = Gdiplus::RotateNoneFlipNone);

// The picture of "PNG" resource nID for a window at dpi: the set of pictures drawn for that DPI
// (resource types "PNG150", "PNG200" above 96 DPI), averaged down to the design's size at dpi
// between two sets, each of `states` states side by side on its own. The 1x picture when the
// set is missing.
SkinPicture LoadSkinImageAt(UINT nID, int dpi, int states = 1);

// The picture in a file (GBK path); nothing when there is no such file or GDI+ refuses it.
SkinPicture LoadSkinImageFile(const std::string& path, Gdiplus::RotateFlipType rotate = Gdiplus::RotateNoneFlipNone);

// A picture from encoded bytes (PNG, GIF, BMP, JPEG); nothing when GDI+ does not accept them.
SkinPicture LoadPictureFromMemory(const void* data, std::size_t size);

// A picture decoded from the first `size` bytes of a global memory block, which is freed.
SkinPicture LoadPictureFromGlobal(HGLOBAL block, std::size_t size);
