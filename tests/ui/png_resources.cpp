/*
 * Reads the running program's own resources and decodes pictures with GDI+ into premultiplied
 * ARGB. PngResourceIds lists the integer IDs of the "PNG" type, and ResourceBytes gives a span
 * over a resource's data in the loaded module. GdiplusPixels wraps those bytes in a memory stream
 * and builds a Bitmap on it. It then has PremultipliedPixels lock the bitmap's bits into a buffer
 * the caller owns.
 */
#include "tests/ui/png_resources.h"

#include <shlwapi.h>

std::vector<UINT> PngResourceIds() {
  std::vector<UINT> ids;
  EnumResourceNamesA(
      GetModuleHandleA(nullptr), "PNG",
      [](HMODULE, LPCSTR, LPSTR name, LONG_PTR list) -> BOOL {
        // Resources with string names are skipped; only integer IDs, taken from the low word, are
        // collected.
        if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<UINT>*>(list)->push_back(LOWORD(name));
        return TRUE;
      },
      reinterpret_cast<LONG_PTR>(&ids));
  return ids;
}

// The span points into the module's image, so it stays valid while the program runs and needs no
// release.
std::span<const std::uint8_t> ResourceBytes(UINT id, LPCSTR type) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC resource = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (resource == nullptr) return {};
  return {static_cast<const std::uint8_t*>(LockResource(LoadResource(module, resource))),
          SizeofResource(module, resource)};
}

PngPixels PremultipliedPixels(Gdiplus::Bitmap& picture) {
  PngPixels read{static_cast<int>(picture.GetWidth()), static_cast<int>(picture.GetHeight()), {}};
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(read.width) * read.height);
  Gdiplus::BitmapData data{};
  data.Width = static_cast<UINT>(read.width);
  data.Height = static_cast<UINT>(read.height);
  // Rows are packed with 4 bytes per pixel and no padding. For example, a width of 45 gives a
  // stride of 180.
  data.Stride = read.width * 4;
  data.PixelFormat = PixelFormat32bppPARGB;
  data.Scan0 = pixels.data();
  Gdiplus::Rect area(0, 0, read.width, read.height);
  // ImageLockModeUserInputBuf makes GDI+ write the converted pixels into the pixels buffer. The
  // pixels are moved into the result only on success; otherwise the result keeps its size but has
  // no pixels.
  if (picture.LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeUserInputBuf, PixelFormat32bppPARGB,
                       &data) == Gdiplus::Ok) {
    picture.UnlockBits(&data);
    read.pixels = std::move(pixels);
  }
  return read;
}

PngPixels GdiplusPixels(std::span<const std::uint8_t> bytes) {
  IStream* stream = SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size()));
  if (stream == nullptr) return {};
  PngPixels read;
  {
    // The inner scope destroys the bitmap before the stream is released.
    Gdiplus::Bitmap picture(stream);  // reads the stream as long as it lives
    if (picture.GetLastStatus() == Gdiplus::Ok) read = PremultipliedPixels(picture);
  }
  stream->Release();
  return read;
}
